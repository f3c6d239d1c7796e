#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

#include "document/FileWatcher.h"
#include "document/JournalFolder.h"
#include "document/RecentDocuments.h"
#include "shell/Result.h"

class DocumentController;
struct FileContents;
class JournalWriter;
class MarkdownDocument;

// How long the documents wait before they act; tests shorten them.
struct DocumentTimings {
    int journalDelay = 1000;   // from an edit to its entry in the recovery journal
    int watchDelay = 100;      // from a change on disk to the documents' check of their files
    int progressDelay = 1000;  // from the start of a read to its progress window
};

// The open documents, one per file, and what they share: the recent documents, the watch on their files and the
// recovery journal. Which window shows a document is decided above, by the controller that derives from it.
class DocumentStore : public QObject {
    Q_OBJECT

public:
    ~DocumentStore() override;

    const std::vector<MarkdownDocument*>& documents() const { return documents_; }
    // The open document of the file at `url` (the same file under another path, too), if any.
    MarkdownDocument* document(const QUrl& url) const;
    MarkdownDocument* makeUntitledDocument();
    // A document of the file at `url` that holds no text yet.
    MarkdownDocument* makeDocument(const QUrl& url);
    // A document of the file at `url` holding `contents`, read from it.
    MarkdownDocument* makeDocument(const QUrl& url, FileContents contents);
    // The document of `url`, read now unless it is open already.
    Result<MarkdownDocument*> openDocument(const QUrl& url);
    RecentDocuments& recent() { return recent_; }
    const RecentDocuments& recent() const { return recent_; }
    // Where the documents' commands go: open, close, new tabs.
    virtual DocumentController& controller() = 0;

    const DocumentTimings& timings() const { return timings_; }
    void setTimings(const DocumentTimings& timings);
    FileWatcher& watcher() { return watcher_; }

    // Opens the recovery journal in the folder `root` and journals the unsaved edits of every document there from now
    // on: the saves in place that an instance ended in the middle of are made whole, and the entries it left are
    // returned, for their documents to come back. A folder that cannot be used is reported once in the log and in
    // the window of each document typed into; editing goes on.
    std::vector<JournalFolder::Recovered> openJournal(const QString& root);
    // Stops journalling; entries of documents still open stay for the next start, as after a crash.
    void stopJournal();
    JournalWriter* journalWriter() const { return journal_.get(); }
    // Where a save in place keeps its record while it runs (beside the journal); empty without a usable journal.
    QString saveRecordFolder() const;
    // Writes every entry that is due now (the application lost the focus).
    void writeDueJournals();

    void saveAllDocuments();
    bool hasEditedDocuments() const;

Q_SIGNALS:
    void documentsChanged();

protected:
    DocumentStore();

private:
    void adopt(MarkdownDocument* document);

    std::vector<MarkdownDocument*> documents_;
    RecentDocuments recent_;
    DocumentTimings timings_;
    FileWatcher watcher_;
    std::unique_ptr<JournalWriter> journal_;
};
