#pragma once

#include "document/RecentDocuments.h"
#include "shell/DocumentController.h"
#include "shell/Result.h"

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
// The application reaches it through the shell's DocumentController interface.
class MarkdownDocumentController final : public QObject, public DocumentController {
    Q_OBJECT

public:
    static MarkdownDocumentController& shared();
    ~MarkdownDocumentController() override;

    EditorWindow* activeEditor() const override;
    void openURLs(const QList<QUrl>& urls, EditorWindow* from) override;
    // Opens the file at `url`, shows its window and, for a 1-based `line`, puts the caret on that line.
    void openFile(const QUrl& url, EditorWindow* from, std::optional<qint64> line,
                  const std::function<void(EditorWindow*)>& completion = {}) override;
    void openNewFile(const QUrl& url, EditorWindow* from) override;
    void panel(bool folderOnly, EditorWindow* from) override;
    void attachFolder(EditorWindow& editor, const QUrl& folder) override;
    EditorWindow* newTab(EditorWindow* from) override;
    bool close(Document& document) override;
    void openTemplate(const QByteArray& bytes, const QString& name) override;
    QList<EditorWindow*> openEditors() const override;
    QList<QUrl> recentDocuments() const override { return recent_.urls(); }
    void clearRecentDocuments() override { recent_.clear(); }


    const std::vector<MarkdownDocument*>& documents() const { return documents_; }
    // The open document of the file at `url` (the same file under another path, too), if any.
    MarkdownDocument* document(const QUrl& url) const;
    MarkdownDocument* makeUntitledDocument();
    // The document of `url`, read now unless it is open already.
    Result<MarkdownDocument*> openDocument(const QUrl& url);
    RecentDocuments& recent() { return recent_; }

    // A new untitled document with its editor, not shown yet.
    EditorWindow* createEditor();

    // Closes every document the same way, stopping at the first one the user keeps.
    bool closeAll();
    void saveAllDocuments() override;
    bool hasEditedDocuments() const override;

Q_SIGNALS:
    void documentsChanged();

private:
    MarkdownDocumentController() = default;
    // Shows the window of `document` where a file opened from `from` belongs, at the 1-based `line`.
    void show(MarkdownDocument& document, EditorWindow* from, std::optional<qint64> line,
              const std::function<void(EditorWindow*)>& completion);
    void adopt(MarkdownDocument* document);

    std::vector<MarkdownDocument*> documents_;
    RecentDocuments recent_;
};
