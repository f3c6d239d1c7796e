/*
 * Keeps the list of open documents and connects each to the shared journal. The ways of making a
 * document end in adopt(), which lists it, starts its journal if one is open and waits for its
 * closed signal to take it out again. openJournal() and stopJournal() switch journalling on and
 * off for the documents already listed. Changes to the list are announced with documentsChanged().
 */
#include "document/DocumentStore.h"

#include <QFileInfo>
#include <algorithm>

#include "document/DocumentJournal.h"
#include "document/FileReader.h"
#include "document/JournalWriter.h"
#include "document/MarkdownDocument.h"

namespace {

// Two paths name the same file when they resolve to the same file; a file that is gone compares by path.
QString identity(const QUrl& url) {
    const QFileInfo info(url.toLocalFile());
    // Resolves symbolic links, and is empty for a file that does not exist. A link to notes.md
    // therefore matches notes.md itself.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Makes the path absolute but leaves links unresolved, so a document keeps the path it was opened
// by.
QUrl absolute(const QUrl& url) { return QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath()); }

}  // namespace

DocumentStore::DocumentStore() { watcher_.setDelay(timings_.watchDelay); }

DocumentStore::~DocumentStore() {
    stopJournal();
    for (MarkdownDocument* document : documents_) delete document;
}

void DocumentStore::setTimings(const DocumentTimings& timings) {
    timings_ = timings;
    // The watcher takes its delay at once, but journalDelay is passed on only when a journal
    // starts, so set the timings before openJournal().
    watcher_.setDelay(timings.watchDelay);
}

MarkdownDocument* DocumentStore::document(const QUrl& url) const {
    const QString wanted = identity(url);
    for (MarkdownDocument* document : documents_)
        if (!document->fileURL().isEmpty() && identity(document->fileURL()) == wanted) return document;
    return nullptr;
}

// Takes the lowest free number from 1. With n documents at most n numbers are used, so one of 1 to
// n + 1 is free, and n + 2 slots (0 is never given) are enough. With untitled 1 and 3 open there
// are four slots and the new document gets 2; a number beyond the slots cannot matter.
MarkdownDocument* DocumentStore::makeUntitledDocument() {
    std::vector<bool> used(documents_.size() + 2, false);
    for (MarkdownDocument* document : documents_)
        if (document->fileURL().isEmpty() && document->untitledNumber() < static_cast<int>(used.size()))
            used[static_cast<size_t>(document->untitledNumber())] = true;
    int number = 1;
    while (used[static_cast<size_t>(number)]) ++number;
    auto* document = new MarkdownDocument(*this, number);
    adopt(document);
    return document;
}

// Does not look for an open document of the same file, so the caller must ask document() first to
// keep one per file. It is not noted as recent, since nothing has been read yet.
MarkdownDocument* DocumentStore::makeDocument(const QUrl& url) {
    auto* document = new MarkdownDocument(*this);
    document->setFileURL(absolute(url));
    adopt(document);
    return document;
}

MarkdownDocument* DocumentStore::makeDocument(const QUrl& url, FileContents contents) {
    auto* document = new MarkdownDocument(*this);
    // Text and URL are both in place before adopt(), whose signal lets listeners look at the
    // document.
    document->take(std::move(contents));
    document->setFileURL(absolute(url));
    adopt(document);
    recent_.note(document->fileURL());
    return document;
}

Result<MarkdownDocument*> DocumentStore::openDocument(const QUrl& url) {
    if (MarkdownDocument* open = document(url)) return open;
    auto* document = new MarkdownDocument(*this);
    // A failed read ends before adoption: the document was never listed, nobody was signalled and
    // the recent documents are unchanged.
    if (const Result<void> read = document->readFromURL(url); !read) {
        delete document;
        return Result<MarkdownDocument*>::failure(read.error());
    }
    document->setFileURL(absolute(url));
    adopt(document);
    recent_.note(document->fileURL());
    return document;
}

void DocumentStore::adopt(MarkdownDocument* document) {
    documents_.push_back(document);
    if (journal_) document->startJournal(*journal_, timings_.journalDelay);
    connect(document, &MarkdownDocument::closed, this, [this](MarkdownDocument* closed) {
        documents_.erase(std::remove(documents_.begin(), documents_.end(), closed), documents_.end());
        // The document is still emitting its signal here, so it is deleted later, from the event
        // loop. It leaves the list first, so listeners to documentsChanged() no longer find it.
        closed->deleteLater();
        Q_EMIT documentsChanged();
    });
    Q_EMIT documentsChanged();
}

std::vector<JournalFolder::Recovered> DocumentStore::openJournal(const QString& root) {
    stopJournal();
    auto folder = std::make_unique<JournalFolder>(root);
    std::vector<JournalFolder::Recovered> recovered;
    // A folder that cannot be used still gets its writer: every write fails with the reason, which the documents show.
    if (const Result<void> opened = folder->open(); opened)
        recovered = folder->recover();
    else
        qWarning("quillory: unsaved edits cannot be kept for recovery: %s", qPrintable(opened.error()));
    // The writer takes the folder over, so recovery has to come first: after the move, folder is
    // null.
    journal_ = std::make_unique<JournalWriter>(std::move(folder));
    // Covers the documents opened before the journal; later ones get theirs in adopt().
    for (MarkdownDocument* document : documents_) document->startJournal(*journal_, timings_.journalDelay);
    return recovered;
}

QString DocumentStore::saveRecordFolder() const { return journal_ ? journal_->folder().sessionPath() : QString(); }

void DocumentStore::stopJournal() {
    if (!journal_) return;
    // Each DocumentJournal holds a plain reference to the writer, so the documents stop theirs
    // before the writer is destroyed.
    for (MarkdownDocument* document : documents_) document->stopJournal();
    journal_.reset();
}

void DocumentStore::writeDueJournals() {
    for (MarkdownDocument* document : documents_)
        if (DocumentJournal* journal = document->journal()) journal->writeDue();
}

bool DocumentStore::hasEditedDocuments() const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [](const MarkdownDocument* document) { return document->isDocumentEdited(); });
}

void DocumentStore::saveAllDocuments() {
    // Walks a copy, because adopting or closing a document changes documents_, which would break
    // the loop if a save led to either.
    const std::vector<MarkdownDocument*> open = documents_;
    for (MarkdownDocument* document : open)
        if (document->isDocumentEdited()) document->save();
}
