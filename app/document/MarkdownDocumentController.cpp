/*
 * Keeps the list of open documents and brings files, folders, templates and untitled tabs into
 * windows. A file opened for a window goes through open(): one that is open already is shown at
 * once, another is read in the background by read(), queued in openings_ and shown by show() when
 * its turn comes. Documents enter the list through adopt(), which also starts their journal and
 * connects the `closed` signal that takes them out again. openDocument() instead reads at once and
 * shows no window.
 */
#include "document/MarkdownDocumentController.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

#include "document/BackgroundRead.h"
#include "document/CrashRecovery.h"
#include "document/DocumentJournal.h"
#include "document/JournalFolder.h"
#include "document/JournalWriter.h"
#include "document/MarkdownDocument.h"
#include "document/WorkspaceOpening.h"
#include "shell/Alerts.h"
#include "shell/Localization.h"
#include "shell/Mode.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "window/TabGroupWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceBinding.h"

namespace {

// Two paths name the same file when they resolve to the same file; a file that is gone compares by path.
QString identity(const QUrl& url) {
    // canonicalFilePath() follows links and is empty for a file that does not exist, hence the
    // fallback. With a link b.md to /notes/a.md, the URLs of both give /notes/a.md.
    const QFileInfo info(url.toLocalFile());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
}  // namespace

// Created on first use and held by pointer, so static destruction at exit does not reach it; the
// aboutToQuit connection in startJournal() stops the journal then.
MarkdownDocumentController& MarkdownDocumentController::shared() {
    static auto* controller = new MarkdownDocumentController;
    return *controller;
}

MarkdownDocumentController::MarkdownDocumentController() { watcher_.setDelay(timings_.watchDelay); }

MarkdownDocumentController::~MarkdownDocumentController() {
    stopJournal();
    for (MarkdownDocument* document : documents_) delete document;
}

QList<EditorWindow*> MarkdownDocumentController::openEditors() const {
    QList<EditorWindow*> editors;
    for (const MarkdownDocument* document : documents_)
        if (EditorWindow* editor = document->windowController()) editors.append(editor);
    return editors;
}

// Only the watcher is told at once. The journal delay is passed on when a document starts
// journalling, so one that already does keeps the old delay; the progress delay is looked up at
// the next read.
void MarkdownDocumentController::setTimings(const DocumentTimings& timings) {
    timings_ = timings;
    watcher_.setDelay(timings.watchDelay);
}

MarkdownDocument* MarkdownDocumentController::document(const QUrl& url) const {
    const QString wanted = identity(url);
    for (MarkdownDocument* document : documents_)
        if (!document->fileURL().isEmpty() && identity(document->fileURL()) == wanted) return document;
    return nullptr;
}

MarkdownDocument* MarkdownDocumentController::makeUntitledDocument() {
    // Picks the lowest free number. With n documents, at most n of the numbers 1 to n + 1 are
    // taken, so the search below ends inside the vector. With untitled 1 and 3 open, the size is
    // 4, slots 1 and 3 are set and the new document gets 2. Documents with a file hold no number
    // back.
    std::vector<bool> used(documents_.size() + 2, false);
    for (MarkdownDocument* document : documents_)
        if (document->fileURL().isEmpty() && document->untitledNumber() < static_cast<int>(used.size()))
            used[static_cast<size_t>(document->untitledNumber())] = true;
    int number = 1;
    while (used[static_cast<size_t>(number)]) ++number;
    auto* document = new MarkdownDocument(number);
    adopt(document);
    return document;
}

// Does not look for an open document of the same file; the caller has to, as openNewFile() does,
// or the file would get two.
MarkdownDocument* MarkdownDocumentController::makeDocument(const QUrl& url) {
    auto* document = new MarkdownDocument;
    document->setFileURL(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath()));
    adopt(document);
    return document;
}

Result<MarkdownDocument*> MarkdownDocumentController::openDocument(const QUrl& url) {
    if (MarkdownDocument* open = document(url)) return open;
    auto* document = new MarkdownDocument;
    // Comes before adopt(): a document whose read fails has not been listed, journalled or
    // announced yet, so deleting it is enough.
    if (const Result<void> read = document->readFromURL(url); !read) {
        delete document;
        return Result<MarkdownDocument*>::failure(read.error());
    }
    document->setFileURL(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath()));
    adopt(document);
    recent_.note(document->fileURL());
    return document;
}

void MarkdownDocumentController::adopt(MarkdownDocument* document) {
    documents_.push_back(document);
    if (journal_) document->startJournal(*journal_, timings_.journalDelay);
    // The document leaves the list at once but is deleted through the event loop, because it is
    // the sender of this signal and its own code is still running.
    connect(document, &MarkdownDocument::closed, this, [this](MarkdownDocument* closed) {
        documents_.erase(std::remove(documents_.begin(), documents_.end(), closed), documents_.end());
        closed->deleteLater();
        Q_EMIT documentsChanged();
    });
    Q_EMIT documentsChanged();
}

EditorWindow* MarkdownDocumentController::activeEditor() const {
    const TabGroupWindow* group = TabGroupWindow::lastActive();
    const DocumentWindow* window = group ? group->current() : nullptr;
    return window ? window->controller() : nullptr;
}

EditorWindow* MarkdownDocumentController::createEditor() {
    MarkdownDocument* document = makeUntitledDocument();
    if (!document->windowController()) document->makeWindowControllers();
    return document->windowController();
}

EditorWindow* MarkdownDocumentController::newTab(EditorWindow* from) {
    EditorWindow* editor = createEditor();
    if (!editor || !editor->window()) return nullptr;
    if (from) {
        // The tab shares the workspace object of `from`, and gets it before it is presented.
        if (std::shared_ptr<Workspace> workspace = Workspace::of(*from)) WorkspaceBinding::attach(*editor, workspace);
    }
    if (from && from->window()) from->window()->addTabbedWindow(editor->window());
    editor->present();
    return editor;
}

void MarkdownDocumentController::panel(bool folderOnly, EditorWindow* from) {
    auto* dialog =
        new QFileDialog(from ? from->window() : nullptr, Localization::text(folderOnly ? "Open Folder" : "Open"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (folderOnly) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setNameFilters({Localization::text("Markdown and text (*.md *.markdown *.mdown *.mkd *.mkdn *.txt)"),
                                Localization::text("All Files (*)")});
    }
    if (from) {
        if (const std::shared_ptr<Workspace> workspace = Workspace::of(*from))
            dialog->setDirectory(workspace->rootPath());
    }
    // The window may be closed while the dialog is open; openURLs() then gets null.
    QPointer<EditorWindow> source(from);
    // Every dialog Qt may show reports what was chosen through selectedUrls() once accepted. The files open after
    // the dialog has returned: opening may close the untouched window the dialog belongs to.
    connect(dialog, &QDialog::accepted, this, [this, dialog, source] {
        const QList<QUrl> urls = dialog->selectedUrls();
        QTimer::singleShot(0, this, [this, urls, source] { openURLs(urls, source); });
    });
    dialog->open();
}

void MarkdownDocumentController::openURLs(const QList<QUrl>& urls, EditorWindow* from) {
    // The files after a folder open from the folder's window, and so join it. Files show once read, in order, and
    // each from the window `current` names then.
    const auto current = std::make_shared<QPointer<EditorWindow>>(from);
    // For a folder followed by a.md and b.md, `current` becomes the folder's window at once, and
    // the reads look at it only when they finish. When `from` is null, the first file shown
    // becomes `current` and later ones open from its window. URLs that are not local are passed
    // over.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        if (QFileInfo(url.toLocalFile()).isDir()) {
            *current = WorkspaceOpening::openFolder(*this, url, *current);
        } else {
            // An untouched `current` gives way to the file; the next ones open from the file's window instead.
            open(url, current, std::nullopt, [current](EditorWindow* shown) {
                if (!*current) *current = shown;
            });
        }
    }
}

void MarkdownDocumentController::attachFolder(EditorWindow& editor, const QUrl& folder) {
    WorkspaceBinding::attach(editor, Workspace::make(folder.toLocalFile()));
}

void MarkdownDocumentController::openFile(const QUrl& url, EditorWindow* from, std::optional<qint64> line,
                                          const std::function<void(EditorWindow*)>& completion) {
    open(url, std::make_shared<QPointer<EditorWindow>>(from), line, completion);
}

void MarkdownDocumentController::open(const QUrl& url, const std::shared_ptr<QPointer<EditorWindow>>& from,
                                      std::optional<qint64> line,
                                      const std::function<void(EditorWindow*)>& completion) {
    if (MarkdownDocument* open = document(url)) {
        show(*open, *from, line, completion);
        return;
    }
    // The file is read off the UI thread; its window shows once the text is in, from the window `from` names then.
    read(url, *from,
         [this, from, line, completion](MarkdownDocument& document) { show(document, *from, line, completion); });
}

// Each request takes its place in openings_ before its read starts, and the result waits until
// that place comes up. If a.md is slow and b.md quick, b.md is ready first but stays behind a.md;
// once a.md is ready, finishOpenings() handles a.md and then b.md.
void MarkdownDocumentController::read(const QUrl& url, EditorWindow* from,
                                      const std::function<void(MarkdownDocument&)>& opened) {
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    const QString name = QFileInfo(path).fileName();
    QPointer<QWidget> parent(from ? from->window() : nullptr);
    auto* reading =
        new BackgroundRead(path, Localization::text("Opening “%1”…").arg(name), parent, timings_.progressDelay, this);
    // Files open in the order they were asked for, however long each one takes to read; a cancelled read opens nothing.
    auto opening = std::make_shared<Opening>();
    openings_.push_back(opening);
    // A read that ends without a result still has to free its place, or the files behind it would
    // wait forever. Its `finish` is empty and gets skipped. After a normal read this finds `ready`
    // set already and changes nothing.
    connect(reading, &QObject::destroyed, this, [this, opening] {
        opening->ready = true;
        finishOpenings();
    });
    reading->start([this, opening, path, name, parent, opened](const Result<FileContents>& result) {
        // Captures by value, because it may run long after the read's callback has returned.
        // `parent` turns null if the window closes meanwhile, and the alert then has no parent.
        opening->finish = [this, result, path, name, parent, opened] {
            if (!result) {
                Alerts::showError(parent, Localization::text("The document “%1” could not be opened.").arg(name),
                                  result.error());
                return;
            }
            // Another request may have opened the file meanwhile.
            MarkdownDocument* document = this->document(QUrl::fromLocalFile(path));
            // Keeps one document per file: when a file is asked for twice before it is in, both
            // reads are queued, the first makes the document, and the second drops its contents
            // and shows that one.
            if (!document) {
                document = new MarkdownDocument;
                document->take(result.value());
                document->setFileURL(QUrl::fromLocalFile(path));
                adopt(document);
                recent_.note(document->fileURL());
            }
            opened(*document);
        };
        opening->ready = true;
        finishOpenings();
    });
}

void MarkdownDocumentController::finishOpenings() {
    // Stops at the first opening that is not ready, even when later ones are. The front is looked
    // up afresh on each pass, since a nested call may have taken openings off.
    while (!openings_.empty() && openings_.front()->ready) {
        // Taken off first: showing an alert runs the event loop, which may finish the next ones.
        const std::shared_ptr<Opening> next = openings_.front();
        openings_.pop_front();
        if (next->finish) next->finish();
    }
}

bool MarkdownDocumentController::isOpening() const { return !openings_.empty() || BackgroundRead::running() > 0; }

void MarkdownDocumentController::openNewFile(const QUrl& url, EditorWindow* from) {
    // A name whose bytes were not UTF-8 reached us with them replaced: it names no file, and must not make one.
    if (url.toLocalFile().contains(QChar::ReplacementCharacter)) {
        // Goes through read() so that a failure ends in its alert, where makeDocument() would show
        // an empty document under that name.
        read(url, from, [](MarkdownDocument&) {});
        return;
    }
    MarkdownDocument* document = this->document(url);
    if (!document) document = makeDocument(url);
    show(*document, from, std::nullopt, {});
}

void MarkdownDocumentController::startJournal(const QString& root) {
    stopJournal();
    auto folder = std::make_unique<JournalFolder>(root);
    std::vector<JournalFolder::Recovered> recovered;
    // A folder that cannot be used still gets its writer: every write fails with the reason, which the documents show.
    if (const Result<void> opened = folder->open(); opened)
        recovered = folder->recover();
    else
        qWarning("quillory: unsaved edits cannot be kept for recovery: %s", qPrintable(opened.error()));
    // The writer takes the folder over, so the entries had to be recovered before. It is set
    // before the restore below so that documents adopted there are journalled too.
    journal_ = std::make_unique<JournalWriter>(std::move(folder));
    for (MarkdownDocument* document : documents_) document->startJournal(*journal_, timings_.journalDelay);
    for (const JournalFolder::Recovered& entry : recovered) CrashRecovery::restore(*this, entry.entry, entry.id);

    static bool connected = false;
    // The connections are made once per process, however often the journal is started. Without an
    // application object the flag stays false, so a later call can still make them.
    if (connected || !qGuiApp) return;
    connected = true;
    // Leaving the application is a moment to keep what was typed: the next thing may be a logout or a power cut.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) writeDueJournals();
    });
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &MarkdownDocumentController::stopJournal);
}

QString MarkdownDocumentController::saveRecordFolder() const {
    return journal_ ? journal_->folder().sessionPath() : QString();
}

void MarkdownDocumentController::stopJournal() {
    if (!journal_) return;
    // The documents were given the writer by reference, so they stop using it before it is
    // destroyed.
    for (MarkdownDocument* document : documents_) document->stopJournal();
    journal_.reset();
}

void MarkdownDocumentController::writeDueJournals() {
    for (MarkdownDocument* document : documents_)
        if (DocumentJournal* journal = document->journal()) journal->writeDue();
}

void MarkdownDocumentController::show(MarkdownDocument& document, EditorWindow* from, std::optional<qint64> line,
                                      const std::function<void(EditorWindow*)>& completion) {
    QPointer<EditorWindow> source(from);
    // Taken now and kept alive by the shared pointer, as the source window may go away during the
    // steps below.
    const std::shared_ptr<Workspace> workspace = from ? Workspace::of(*from) : nullptr;
    if (!document.windowController()) document.makeWindowControllers();
    EditorWindow* editor = document.windowController();
    WorkspaceOpening::join(*editor, source, workspace, document.fileURL());
    editor->present();
    WorkspaceOpening::presented(*editor);
    // Without a line, or with zero or a negative one, the caret is left alone.
    if (line && *line > 0) editor->jumpToLine(*line);
    // An untouched untitled window gives way to the file opened from it.
    if (source && source != editor && source->isPristine() && source->document() &&
        WorkspaceOpening::mayReplace(*source, *editor, workspace))
        static_cast<MarkdownDocument*>(source->document())->close();
    // Runs last, after an untouched source was told to close: the callback of openURLs() checks
    // whether its `current` is gone.
    if (completion) completion(editor);
}

bool MarkdownDocumentController::hasEditedDocuments() const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [](const MarkdownDocument* document) { return document->isDocumentEdited(); });
}

void MarkdownDocumentController::openTemplate(const QByteArray& bytes, const QString& name) {
    MarkdownDocument* document = makeUntitledDocument();
    try {
        document->read(bytes);
    } catch (const EditorCore::InapplicableEncoding&) {
        // The document is listed already, so it has to leave through close(); a plain delete would
        // keep a dangling pointer in documents_.
        document->close();
        Alerts::showError(activeEditor() ? activeEditor()->window() : nullptr,
                          Localization::text("The document “%1” could not be opened.").arg(name),
                          Localization::text("The file is not UTF-8 text, or it holds a NUL character."));
        return;
    }
    if (!document->windowController()) document->makeWindowControllers();
    EditorWindow* editor = document->windowController();
    editor->present();
    editor->setMode(Mode::split, false);
}

// When the user cancels or the save fails, the document stays open. `document` has to be a
// MarkdownDocument, as the cast does not check it.
bool MarkdownDocumentController::close(Document& document) {
    auto& markdown = static_cast<MarkdownDocument&>(document);
    if (!markdown.canClose()) return false;
    markdown.close();
    return true;
}

bool MarkdownDocumentController::closeAll() {
    // A copy, because closing takes documents out of documents_ during the loop. Those closed
    // before a refusal stay closed.
    const std::vector<MarkdownDocument*> open = documents_;
    for (MarkdownDocument* document : open)
        if (!close(*document)) return false;
    return true;
}

void MarkdownDocumentController::saveAllDocuments() {
    // A copy here too: save() may show an alert, and the list can change while that runs the event
    // loop.
    const std::vector<MarkdownDocument*> open = documents_;
    for (MarkdownDocument* document : open)
        if (document->isDocumentEdited()) document->save();
}
