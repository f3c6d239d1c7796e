#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "document/DocumentStore.h"
#include "shell/DocumentController.h"

class EditorWindow;
class MarkdownDocument;

// Keeps the open documents (DocumentStore) and decides which window or tab each opened file lands in: files open in
// the order asked for, however long each takes to read. The application reaches it through the shell's
// DocumentController interface.
class MarkdownDocumentController final : public DocumentStore, public DocumentController {
    Q_OBJECT

public:
    static MarkdownDocumentController& shared();
    ~MarkdownDocumentController() override;

    DocumentController& controller() override { return *this; }
    EditorWindow* activeEditor() const override;
    void openURLs(const QList<QUrl>& urls, EditorWindow* from) override;
    // Opens the file at `url`, shows its window and, for a 1-based `line`, puts the caret on that line.
    void openFile(const QUrl& url, EditorWindow* from, std::optional<qint64> line,
                  const std::function<void(EditorWindow*)>& completion = {}) override;
    void openNewFile(const QUrl& url, EditorWindow* from) override;
    void panel(bool folderOnly, EditorWindow* from) override;
    void attachFolder(EditorWindow& editor, const QUrl& folder) override;
    EditorWindow* newTab(EditorWindow* from) override;
    void showPanel(QuickMode mode) override;
    bool close(Document& document) override;
    bool askToSaveAll() override;
    void openTemplate(const QByteArray& bytes, const QString& name) override;
    QList<EditorWindow*> openEditors() const override;
    QList<QUrl> recentDocuments() const override { return recent().urls(); }
    void clearRecentDocuments() override { recent().clear(); }
    void saveAllDocuments() override { DocumentStore::saveAllDocuments(); }
    bool hasEditedDocuments() const override { return DocumentStore::hasEditedDocuments(); }

    // A new untitled document with its editor, not shown yet.
    EditorWindow* createEditor();

    // Files being read for openFile now; tests wait for them.
    bool isOpening() const;

    // Opens the recovery journal in the folder `root` (JournalFolder::standardLocation() for the program): the
    // documents of an instance that ended unexpectedly come back as windows, and the unsaved edits of every document
    // are kept there from now on.
    void startJournal(const QString& root);

    // Closes every document the same way, stopping at the first one the user keeps.
    bool closeAll();

private:
    MarkdownDocumentController();
    // Shows the window of `document` where a file opened from `from` belongs, at the 1-based `line`.
    void show(MarkdownDocument& document, EditorWindow* from, std::optional<qint64> line,
              const std::function<void(EditorWindow*)>& completion);
    void open(const QUrl& url, const std::shared_ptr<QPointer<EditorWindow>>& from, std::optional<qint64> line,
              const std::function<void(EditorWindow*)>& completion);
    // Reads the file at `url` off the UI thread; `opened` gets the document once it is in. Failures are shown.
    void read(const QUrl& url, EditorWindow* from, const std::function<void(MarkdownDocument&)>& opened);
    void finishOpenings();

    struct Opening {
        bool ready = false;
        std::function<void()> finish;  // none once cancelled
    };

    std::deque<std::shared_ptr<Opening>> openings_;
};
