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

#include "document/FileWatcher.h"
#include "document/RecentDocuments.h"
#include "shell/DocumentController.h"
#include "shell/Result.h"

class EditorWindow;
class JournalWriter;
class MarkdownDocument;

// How long the documents wait before they act; tests shorten them.
struct DocumentTimings {
    int journalDelay = 1000;   // from an edit to its entry in the recovery journal
    int watchDelay = 100;      // from a change on disk to the documents' check of their files
    int progressDelay = 1000;  // from the start of a read to its progress window
};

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
    // A document of the file at `url` that holds no text yet.
    MarkdownDocument* makeDocument(const QUrl& url);
    // The document of `url`, read now unless it is open already.
    Result<MarkdownDocument*> openDocument(const QUrl& url);
    RecentDocuments& recent() { return recent_; }

    // A new untitled document with its editor, not shown yet.
    EditorWindow* createEditor();

    // Files being read for openFile now; tests wait for them.
    bool isOpening() const;

    const DocumentTimings& timings() const { return timings_; }
    void setTimings(const DocumentTimings& timings);
    FileWatcher& watcher() { return watcher_; }

    // Starts the recovery journal in the folder `root` (JournalFolder::standardLocation() for the program): the saves
    // in place and the documents of an instance that ended in the middle of them come back whole, the documents as
    // windows, and the unsaved edits of every document are kept there from now on. A folder that cannot be used is
    // reported once in the log and in the window of each document typed into; editing goes on.
    void startJournal(const QString& root);
    // Stops journalling; entries of documents still open stay for the next start, as after a crash.
    void stopJournal();
    JournalWriter* journalWriter() const { return journal_.get(); }
    // Where a save in place keeps its record while it runs (beside the journal); empty without a usable journal.
    QString saveRecordFolder() const;

    // Closes every document the same way, stopping at the first one the user keeps.
    bool closeAll();
    void saveAllDocuments() override;
    bool hasEditedDocuments() const override;

Q_SIGNALS:
    void documentsChanged();

private:
    MarkdownDocumentController();
    // Shows the window of `document` where a file opened from `from` belongs, at the 1-based `line`.
    void show(MarkdownDocument& document, EditorWindow* from, std::optional<qint64> line,
              const std::function<void(EditorWindow*)>& completion);
    void adopt(MarkdownDocument* document);
    void open(const QUrl& url, const std::shared_ptr<QPointer<EditorWindow>>& from, std::optional<qint64> line,
              const std::function<void(EditorWindow*)>& completion);
    // Reads the file at `url` off the UI thread; `opened` gets the document once it is in. Failures are shown.
    void read(const QUrl& url, EditorWindow* from, const std::function<void(MarkdownDocument&)>& opened);
    void finishOpenings();
    void writeDueJournals();

    struct Opening {
        bool ready = false;
        std::function<void()> finish;  // none once cancelled
    };

    std::vector<MarkdownDocument*> documents_;
    RecentDocuments recent_;
    DocumentTimings timings_;
    FileWatcher watcher_;
    std::unique_ptr<JournalWriter> journal_;
    std::deque<std::shared_ptr<Opening>> openings_;
};
