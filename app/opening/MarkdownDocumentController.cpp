/*
 * Routes requests to open, create and close documents to the right window or tab. Files go through
 * open: one that is already open is shown at once, others are read in the background and wait in
 * openings_ until those asked for earlier are done. Both ways end in show, which joins the window
 * to the source's folder, presents it and closes an untouched source. Windows may close while a
 * read or a dialog is pending, so those paths carry QPointers and look at them again when they
 * run.
 */
#include "opening/MarkdownDocumentController.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

#include "document/BackgroundRead.h"
#include "document/MarkdownDocument.h"
#include "opening/CrashRecovery.h"
#include "opening/WorkspaceOpening.h"
#include "shell/Alerts.h"
#include "shell/Localization.h"
#include "shell/Mode.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "window/TabGroupWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceBinding.h"

MarkdownDocumentController& MarkdownDocumentController::shared() {
    // Allocated and not deleted, so its destructor does not run among the static destructors at
    // exit, after main's QApplication is gone.
    static auto* controller = new MarkdownDocumentController;
    return *controller;
}

MarkdownDocumentController::MarkdownDocumentController() = default;

MarkdownDocumentController::~MarkdownDocumentController() = default;

QList<EditorWindow*> MarkdownDocumentController::openEditors() const {
    QList<EditorWindow*> editors;
    // A document may exist before its window does, as between makeDocument and show; such
    // documents are left out.
    for (const MarkdownDocument* document : documents())
        if (EditorWindow* editor = EditorWindow::find(*document)) editors.append(editor);
    return editors;
}

EditorWindow* MarkdownDocumentController::activeEditor() const {
    const TabGroupWindow* group = TabGroupWindow::lastActive();
    const DocumentWindow* window = group ? group->current() : nullptr;
    return window ? window->controller() : nullptr;
}

EditorWindow* MarkdownDocumentController::createEditor() {
    MarkdownDocument* document = makeUntitledDocument();
    if (!EditorWindow::find(*document)) EditorWindow::of(*document);
    return EditorWindow::find(*document);
}

EditorWindow* MarkdownDocumentController::newTab(EditorWindow* from) {
    EditorWindow* editor = createEditor();
    if (!editor || !editor->window()) return nullptr;
    if (from) {
        // The new tab shares the source's workspace object, so both windows work on one folder
        // state. It is attached before the window is presented.
        if (std::shared_ptr<Workspace> workspace = Workspace::of(*from)) WorkspaceBinding::attach(*editor, workspace);
    }
    if (from && from->window()) from->window()->addTabbedWindow(editor->window());
    editor->present();
    return editor;
}

void MarkdownDocumentController::showPanel(QuickMode mode) {
    EditorWindow* editor = activeEditor();
    if (!editor) editor = newTab(nullptr);
    if (editor) editor->showPanel(mode);
}

void MarkdownDocumentController::panel(bool folderOnly, EditorWindow* from) {
    auto* dialog =
        new QFileDialog(from ? from->window() : nullptr, Localization::text(folderOnly ? "Open Folder" : "Open"));
    // open() below returns at once, so the dialog has to delete itself. What the later steps need,
    // the chosen URLs and a guarded source, is copied into the lambdas.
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
    for (const QUrl& url : urls) {
        // Remote URLs are dropped without a message, since the code below works on local paths.
        if (!url.isLocalFile()) continue;
        // A folder opens within this loop, while a file that must be read shows later; `current`
        // is shared so that a late file sees the newest window.
        if (QFileInfo(url.toLocalFile()).isDir()) {
            *current = WorkspaceOpening::openFolder(*this, url, *current);
        } else {
            // An untouched `current` gives way to the file; the next ones open from the file's window instead.
            open(url, current, std::nullopt, [current](EditorWindow* shown) {
                // Runs at the end of show, after an untouched source has been closed. With no
                // window to start from, a.md then b.md makes a.md's window `current`, and b.md
                // opens from that one.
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
    // An open document does not queue: it shows at once, even ahead of files asked for earlier
    // that are still being read.
    if (MarkdownDocument* open = document(url)) {
        show(*open, *from, line, completion);
        return;
    }
    // The file is read off the UI thread; its window shows once the text is in, from the window `from` names then.
    read(url, *from,
         [this, from, line, completion](MarkdownDocument& document) { show(document, *from, line, completion); });
}

void MarkdownDocumentController::read(const QUrl& url, EditorWindow* from,
                                      const std::function<void(MarkdownDocument&)>& opened) {
    // Made absolute so that the lookup by URL below finds the same file however its path was
    // given.
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    const QString name = QFileInfo(path).fileName();
    QPointer<QWidget> parent(from ? from->window() : nullptr);
    auto* reading =
        new BackgroundRead(path, Localization::text("Opening “%1”…").arg(name), parent, timings().progressDelay, this);
    // Files open in the order they were asked for, however long each one takes to read; a cancelled read opens nothing.
    auto opening = std::make_shared<Opening>();
    // Queued before the read starts, so the place in line follows the order of requests and not
    // the order in which reads end.
    openings_.push_back(opening);
    // This is how a cancelled read leaves the queue: it is ready with no `finish`, and is skipped.
    // After a normal read it changes nothing, as the opening was already marked ready.
    connect(reading, &QObject::destroyed, this, [this, opening] {
        opening->ready = true;
        finishOpenings();
    });
    reading->start([this, opening, path, name, parent, opened](const Result<FileContents>& result) {
        // The outcome is stored, not acted on, because earlier files may still be loading. If A is
        // slow and B quick, B becomes ready but stays behind A; when A arrives, finishOpenings
        // runs A and then B. Failures wait their turn too, so their alerts keep the order.
        opening->finish = [this, result, path, name, parent, opened] {
            if (!result) {
                Alerts::showError(parent, Localization::text("The document “%1” could not be opened.").arg(name),
                                  result.error());
                return;
            }
            // Another request may have opened the file meanwhile.
            MarkdownDocument* document = this->document(QUrl::fromLocalFile(path));
            if (!document) document = makeDocument(QUrl::fromLocalFile(path), result.value());
            opened(*document);
        };
        opening->ready = true;
        finishOpenings();
    });
}

void MarkdownDocumentController::finishOpenings() {
    // Stops at the first opening that is not ready. A nested call from an alert's event loop may
    // empty the queue meanwhile, so the front is looked up afresh on each round.
    while (!openings_.empty() && openings_.front()->ready) {
        // Taken off first: showing an alert runs the event loop, which may finish the next ones.
        const std::shared_ptr<Opening> next = openings_.front();
        openings_.pop_front();
        if (next->finish) next->finish();
    }
}

// The second test also covers background reads outside this queue, such as the one
// showSavedVersion starts.
bool MarkdownDocumentController::isOpening() const { return !openings_.empty() || BackgroundRead::running() > 0; }

void MarkdownDocumentController::openNewFile(const QUrl& url, EditorWindow* from) {
    // A name whose bytes were not UTF-8 reached us with them replaced: it names no file, and must not make one.
    if (url.toLocalFile().contains(QChar::ReplacementCharacter)) {
        read(url, from, [](MarkdownDocument&) {});
        return;
    }
    // No read here: the file need not exist, and the document is made from its URL alone. One
    // already open is reused.
    MarkdownDocument* document = this->document(url);
    if (!document) document = makeDocument(url);
    show(*document, from, std::nullopt, {});
}

void MarkdownDocumentController::startJournal(const QString& root) {
    for (const JournalFolder::Recovered& entry : openJournal(root))
        CrashRecovery::restore(*this, entry.entry, entry.id);

    // A later call with another root recovers its entries but must not connect the signals twice.
    // Without an application object the flag stays false, so a later call can still connect them.
    static bool connected = false;
    if (connected || !qGuiApp) return;
    connected = true;
    // Leaving the application is a moment to keep what was typed: the next thing may be a logout or a power cut.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) writeDueJournals();
    });
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &MarkdownDocumentController::stopJournal);
}

void MarkdownDocumentController::show(MarkdownDocument& document, EditorWindow* from, std::optional<qint64> line,
                                      const std::function<void(EditorWindow*)>& completion) {
    QPointer<EditorWindow> source(from);
    // Held from the start, so the folder stays alive and known even if the source window goes away
    // during the steps below.
    const std::shared_ptr<Workspace> workspace = from ? Workspace::of(*from) : nullptr;
    if (!EditorWindow::find(document)) EditorWindow::of(document);
    EditorWindow* editor = EditorWindow::find(document);
    // Joined before it is presented, so the window first appears in its final tab group;
    // `presented` comes after, as it selects the file in the sidebar.
    WorkspaceOpening::join(*editor, source, workspace, document.fileURL());
    editor->present();
    WorkspaceOpening::presented(*editor);
    if (line && *line > 0) editor->jumpToLine(*line);
    // An untouched untitled window gives way to the file opened from it.
    if (source && source != editor && source->isPristine() && source->document() &&
        WorkspaceOpening::mayReplace(*source, *editor, workspace))
        static_cast<MarkdownDocument*>(source->document())->close();
    // Called last, so that the caller can tell whether its source window gave way; openURLs relies
    // on this.
    if (completion) completion(editor);
}

void MarkdownDocumentController::openTemplate(const QByteArray& bytes, const QString& name) {
    MarkdownDocument* document = makeUntitledDocument();
    try {
        // Decoded before a window exists, so bytes that cannot be read end in an alert with no
        // empty window left behind.
        document->read(bytes);
    } catch (const EditorCore::InapplicableEncoding&) {
        document->close();
        Alerts::showError(activeEditor() ? activeEditor()->window() : nullptr,
                          Localization::text("The document “%1” could not be opened.").arg(name),
                          Localization::text("The file is not UTF-8 text, or it holds a NUL character."));
        return;
    }
    if (!EditorWindow::find(*document)) EditorWindow::of(*document);
    EditorWindow* editor = EditorWindow::find(*document);
    editor->present();
    editor->setMode(Mode::split, false);
}

bool MarkdownDocumentController::close(Document& document) {
    auto& markdown = static_cast<MarkdownDocument&>(document);
    // A refusal leaves the document as it was, and the callers stop there.
    if (!markdown.canClose()) return false;
    markdown.close();
    return true;
}

// Asks about all documents without closing one. A document still edited after canClose agreed is
// to be dropped, and is marked so. If A is marked and a later C refuses, A's mark is taken back,
// so that a quit called off leaves no document flagged. On success the marks stay set.
bool MarkdownDocumentController::askToSaveAll() {
    std::vector<MarkdownDocument*> unsaved;
    for (MarkdownDocument* document : documents()) {
        if (!document->canClose()) {
            for (MarkdownDocument* each : unsaved) each->setClosingWithoutSaving(false);
            return false;
        }
        if (document->isDocumentEdited()) {
            document->setClosingWithoutSaving(true);
            unsaved.push_back(document);
        }
    }
    return true;
}

bool MarkdownDocumentController::closeAll() {
    // A copy, because closing documents changes the controller's list during the loop. Those
    // closed before a refusal stay closed.
    const std::vector<MarkdownDocument*> open = documents();
    for (MarkdownDocument* document : open)
        if (!close(*document)) return false;
    return true;
}
