/*
 * Runs the command table against one editor window. perform() sends each kind to the text
 * commands, the source view, the folder, the tab group or the clipboard, while unavailableReason()
 * and isOn() answer from the same live objects without changing them. perform() doesn't ask for
 * the reason first, so it checks for a missing folder or group itself. Creating a file or folder
 * finishes later, after its panel has closed.
 */
#include "window/EditorActions.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

#include "platform/FileManager.h"
#include "shell/Alerts.h"
#include "shell/Document.h"
#include "shell/DocumentController.h"
#include "shell/Localization.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorFolder.h"
#include "window/EditorWindow.h"
#include "window/TabGroupWindow.h"
#include "window/TextCommands.h"

std::optional<QString> EditorActions::unavailableReason(const EditorAction& action) const {
    using Kind = EditorAction::Kind;
    switch (action.kind()) {
        // These three share one reason, since perform() does nothing for them without a folder.
        case Kind::refresh:
        case Kind::collapse:
        case Kind::detach:
            if (!editor_.folder()) return Localization::text("Open a folder first");
            return std::nullopt;
        case Kind::reveal:
        case Kind::copyPath:
            if (target().isEmpty()) return Localization::text("Open a file or folder first");
            return std::nullopt;
        case Kind::copyName:
            // Unlike copyPath, this can't fall back on the folder, because it copies a file name.
            if (editor_.fileURL().isEmpty()) return Localization::text("Save the document first");
            return std::nullopt;
        case Kind::nextTab:
        case Kind::previousTab: {
            const TabGroupWindow* group = editor_.window() ? editor_.window()->tabGroup() : nullptr;
            // With one tab, next and previous would lead back to the same page.
            if (!group || group->count() < 2) return Localization::text("Open another tab first");
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// An empty optional means the action is no toggle, which is different from a toggle that is off.
std::optional<bool> EditorActions::isOn(const EditorAction& action) const {
    switch (action.kind()) {
        case EditorAction::Kind::lineNumbers:
            return editor_.text()->lineNumbersVisible();
        case EditorAction::Kind::wordWrap:
            return editor_.text()->softWrap();
        case EditorAction::Kind::spelling:
            return editor_.text()->spellChecking();
        default:
            return std::nullopt;
    }
}

// A file without a local path gives an empty string here, which leads on to the folder's root;
// with neither, the result is empty, and the callers take that as nothing to act on.
QString EditorActions::target() const {
    QString path = editor_.fileURL().toLocalFile();
    if (!path.isEmpty()) return path;
    return editor_.folder() ? editor_.folder()->root() : QString();
}

void EditorActions::toggleSidebar() {
    if (EditorFolder* folder = editor_.folder()) {
        folder->setSidebarVisible(!folder->isSidebarVisible());
        return;
    }
    openFolderOfFile();
}

void EditorActions::focusTree() {
    if (EditorFolder* folder = editor_.folder()) {
        if (!folder->isSidebarVisible()) folder->setSidebarVisible(true);
    } else {
        openFolderOfFile();
    }
    // Asked for again, because openFolderOfFile() may have attached a folder since; while there is
    // still none, no focus moves.
    if (EditorFolder* folder = editor_.folder()) folder->focusSidebar();
}

void EditorActions::openFolderOfFile() {
    Document* document = editor_.document();
    if (!document) return;
    const QString path = editor_.fileURL().toLocalFile();
    if (path.isEmpty()) {
        document->controller().panel(true, &editor_);
    } else {
        // The folder is the file's parent: /notes/a.md attaches /notes.
        document->controller().attachFolder(editor_, QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }
}

void EditorActions::copyToClipboard(const QString& text) {
    // With nothing to copy, the clipboard keeps what it holds.
    if (text.isEmpty()) {
        Alerts::beep();
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

void EditorActions::perform(const EditorAction& action) {
    using Kind = EditorAction::Kind;
    TextCommands& text = editor_.commands();
    SourceView* source = editor_.text();
    TabGroupWindow* group = editor_.window() ? editor_.window()->tabGroup() : nullptr;
    const QString path = editor_.fileURL().toLocalFile();
    EditorFolder* folder = editor_.folder();
    switch (action.kind()) {
        case Kind::line:
            text.changeLines(action.lineAction());
            return;
        case Kind::wrap:
            text.wrap(action.left(), action.right());
            return;
        case Kind::insertTemplate:
            editor_.insertTemplate(action.templateIndex());
            return;
        case Kind::insert:
            text.insertLines(action.text());
            return;
        case Kind::convert:
            text.convert(action.conversion());
            return;
        case Kind::create: {
            // The folder's root wins over the file's own directory: with /work open and
            // /work/sub/a.md shown, the panel starts in /work. With neither, the empty string
            // leaves the choice to the panel.
            const QString into = folder ? folder->root() : path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
            newInFolder(into, action.createsFolder());
            return;
        }
        case Kind::sidebar:
            toggleSidebar();
            return;
        case Kind::focusTree:
            focusTree();
            return;
        case Kind::refresh:
            if (folder) folder->refresh();
            return;
        case Kind::collapse:
            if (folder) folder->collapse();
            return;
        case Kind::detach:
            if (folder) folder->detach();
            return;
        case Kind::reveal:
            if (!target().isEmpty()) FileManager::reveal(target());
            return;
        case Kind::copyPath:
            copyToClipboard(target());
            return;
        case Kind::copyName:
            copyToClipboard(path.isEmpty() ? QString() : QFileInfo(path).fileName());
            return;
        case Kind::selectLine:
        case Kind::selectWord:
        case Kind::selectParagraph:
        case Kind::nextMatch:
        case Kind::allMatches:
        case Kind::clearCursors:
        case Kind::splitCursors:
            text.select(action.kind());
            return;
        case Kind::first:
            editor_.jump(0);
            return;
        case Kind::last:
            editor_.jump(source->textLength());
            return;
        case Kind::nextHeading:
            // The first argument picks headings over tasks, the second forwards over backwards.
            text.navigate(true, true);
            return;
        case Kind::previousHeading:
            text.navigate(true, false);
            return;
        case Kind::nextTask:
            text.navigate(false, true);
            return;
        case Kind::previousTask:
            text.navigate(false, false);
            return;
        case Kind::nextTab:
            if (group) group->selectNext();
            return;
        case Kind::previousTab:
            if (group) group->selectPrevious();
            return;
        case Kind::lineNumbers:
            source->setLineNumbersVisible(!source->lineNumbersVisible());
            return;
        case Kind::spelling:
            source->setSpellChecking(!source->spellChecking());
            return;
        case Kind::stats:
            text.showStatistics(editor_.window());
            return;
        case Kind::copyHTML:
            editor_.copyHTML();
            return;
        case Kind::pasteLink:
            text.pasteLink();
            return;
        case Kind::date:
            // Case matters in these patterns: MM is the month, mm the minutes, and HH counts hours
            // to 23.
            text.insertDate(QStringLiteral("yyyy-MM-dd"));
            return;
        case Kind::time:
            text.insertDate(QStringLiteral("HH:mm"));
            return;
        case Kind::today:
            text.insertDate(QStringLiteral("yyyy-MM-dd HH:mm"));
            return;
        case Kind::wordWrap:
            source->setSoftWrap(!source->softWrap());
            // Rewrapping changes how many display lines the text above takes, so the selection is
            // scrolled back into view.
            source->scrollToRange(source->primarySelection());
            return;
    }
}

// Only sets up the panel and returns; the file or folder is made in the slot below once a name has
// been chosen, so a cancelled panel leaves the disk untouched.
void EditorActions::newInFolder(const QString& folder, bool directory) {
    DocumentWindow* window = editor_.window();
    if (!window) return;
    // A dialog's title names what it does; the ellipsis belongs to the menu item that opens it.
    auto* panel =
        new QFileDialog(window, directory ? Localization::text("New Folder") : Localization::text("New Markdown File"));
    // Nothing else keeps the panel once this method returns, so it deletes itself on closing;
    // otherwise each use would leave one behind as the window's child.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setWindowModality(Qt::WindowModal);
    if (!folder.isEmpty()) panel->setDirectory(folder);
    if (directory) {
        panel->selectFile(Localization::text("New Folder"));
    } else {
        panel->setNameFilter(Localization::text("Markdown (*.md *.markdown)"));
        // Creating never replaces a file: an existing name is reported once, by the error below.
        panel->setOption(QFileDialog::DontConfirmOverwrite);
        // Added to a name typed without one: `plan` becomes plan.md.
        panel->setDefaultSuffix(QStringLiteral("md"));
        panel->selectFile(Localization::text("Untitled") + QStringLiteral(".md"));
    }
    // The slot runs in a later turn of the event loop, when the window may have gone, hence the
    // guarded pointer and the test of both.
    QPointer<EditorWindow> editor(&editor_);
    // Handled once the panel has closed: opening the new file from an untouched window closes that window, and the
    // panel with it.
    QObject::connect(
        panel, &QFileDialog::fileSelected, &editor_,
        [editor, directory](const QString& path) {
            if (!editor || !editor->window()) return;
            const QString name = QFileInfo(path).fileName();
            if (directory) {
                // mkdir() makes one level and fails on an existing name or a missing parent, so
                // nothing is merged or replaced.
                if (!QDir().mkdir(path)) {
                    Alerts::showError(
                        editor->window(), Localization::text("The folder “%1” could not be created.").arg(name),
                        Localization::text("A file or folder of that name exists, or the folder is not writable."));
                    return;
                }
                if (EditorFolder* folder = editor->folder()) folder->refresh();
                return;
            }
            QFile file(path);
            // NewOnly makes the test for an existing file and its creation one step, so a file
            // that appeared since the panel closed isn't truncated.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                Alerts::showError(editor->window(), Localization::text("The file “%1” could not be created.").arg(name),
                                  file.errorString());
                return;
            }
            // Released before openFile() gets the path, so the editor finds an empty file no
            // longer held open here.
            file.close();
            // Rescanned first: opening the file from an untouched window closes that window.
            if (EditorFolder* folder = editor->folder()) folder->refresh();
            editor->openFile(path);
        },
        Qt::QueuedConnection);
    panel->open();
}
