#pragma once

#include "document/RecentDocuments.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class EditorWindow;
class MarkdownDocument;

// Owns the open documents, one per file, and decides which window or tab each opened file lands in.
class DocumentController : public QObject {
    Q_OBJECT

public:
    static DocumentController& shared();
    ~DocumentController() override;

    const std::vector<MarkdownDocument*>& documents() const { return documents_; }
    // The open document of the file at `url` (the same file under another path, too), if any.
    MarkdownDocument* document(const QUrl& url) const;
    MarkdownDocument* makeUntitledDocument();
    // The document of `url`, read now unless it is open already; none with `error` set when it fails.
    MarkdownDocument* openDocument(const QUrl& url, QString* error);
    RecentDocuments& recent() { return recent_; }

    // The editor of the current tab of the active window, or of the window that was active last.
    EditorWindow* activeEditor() const;
    // A new untitled document with its editor, not shown yet.
    EditorWindow* createEditor();
    // A new untitled editor, shown as the tab after `from` when given.
    EditorWindow* newTab(EditorWindow* from);
    void newFile();
    void chooseFiles();
    void panel(bool folderOnly, EditorWindow* from);
    void openURLs(const QList<QUrl>& urls, EditorWindow* from);
    // Opens the file at `url`, shows its window and, for a 1-based `line`, puts the caret on that line.
    void openFile(const QUrl& url, EditorWindow* from, std::optional<qint64> line,
                  const std::function<void(EditorWindow*)>& completion);
    void openRecent(const QUrl& url);

    // Asks to save `document` when edited, then closes it; false when the user keeps it open.
    bool close(MarkdownDocument* document);
    // Closes every document the same way, stopping at the first one the user keeps.
    bool closeAll();
    void saveAllDocuments();

Q_SIGNALS:
    void documentsChanged();

private:
    DocumentController() = default;
    void adopt(MarkdownDocument* document);

    std::vector<MarkdownDocument*> documents_;
    RecentDocuments recent_;
};
