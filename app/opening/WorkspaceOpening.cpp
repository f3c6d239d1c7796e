/*
 * Decides how windows and workspace folders come together. openFolder reuses a window that already
 * shows the folder, or else attaches a new workspace to the current window or a fresh one. For a
 * file, the controller's show calls join before presenting the window, presented after it, and
 * mayReplace last, whose answer depends on whether join attached the workspace.
 */
#include "opening/WorkspaceOpening.h"

#include <QDir>
#include <QFileInfo>

#include "document/MarkdownDocument.h"
#include "opening/MarkdownDocumentController.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "window/TabGroupWindow.h"
#include "workspace/FileSidebar.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceBinding.h"

EditorWindow* WorkspaceOpening::openFolder(MarkdownDocumentController& controller, const QUrl& url,
                                           EditorWindow* current) {
    // Paths are compared as text, so they are normalised first: "/home/a/notes/" becomes
    // "/home/a/notes". Symbolic links are not resolved, so a folder reached through a link counts
    // as another one.
    const QString folder = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    for (MarkdownDocument* document : controller.documents()) {
        EditorWindow* editor = EditorWindow::find(*document);
        const std::shared_ptr<Workspace> workspace = editor ? Workspace::of(*editor) : nullptr;
        if (!workspace || workspace->rootPath() != folder) continue;
        if (!workspace->visible()) workspace->setVisible(true);
        workspace->refresh();
        editor->present();
        return editor;
    }
    const std::shared_ptr<Workspace> workspace = Workspace::make(folder);
    EditorWindow* chosen = nullptr;
    if (current && !Workspace::of(*current)) {
        const QUrl file = current->fileURL();
        if (file.isEmpty() ? current->isPristine() : workspace->contains(file)) chosen = current;
    }
    if (!chosen) chosen = controller.createEditor();
    if (!chosen) return nullptr;
    WorkspaceBinding::attach(*chosen, workspace);
    chosen->present();
    return chosen;
}

void WorkspaceOpening::join(EditorWindow& editor, EditorWindow* from, const std::shared_ptr<Workspace>& workspace,
                            const QUrl& url) {
    if (!workspace || !workspace->contains(url) || Workspace::of(editor)) return;
    WorkspaceBinding::attach(editor, workspace);
    DocumentWindow* window = editor.window();
    DocumentWindow* source = from ? from->window() : nullptr;
    // A window already on screen, or in a group of its own choosing, stays where it is.
    if (!source || source == window || window->tabGroup()) return;
    // An untouched source gives way to this window (mayReplace) once it shows: the new window takes its place in
    // its group. Otherwise the new window is the tab after the source's.
    source->addTabbedWindow(window);
}

void WorkspaceOpening::presented(EditorWindow& editor) {
    const std::shared_ptr<Workspace> workspace = Workspace::of(editor);
    if (!workspace) return;
    workspace->noteOpened(editor.fileURL());
    // The cast gives null when the editor has no folder or another kind of one, and the sidebar
    // step is then skipped.
    if (auto* binding = dynamic_cast<WorkspaceBinding*>(editor.folder())) binding->fileSidebar().selectDocument();
}

bool WorkspaceOpening::mayReplace(const EditorWindow& from, const EditorWindow& editor,
                                  const std::shared_ptr<Workspace>& workspace) {
    const std::shared_ptr<Workspace> own = Workspace::of(from);
    // A source with a folder gives way only to a window that joined the same one. Opening
    // /tmp/x.md from an untouched window on /home/a/notes keeps that window, as closing it would
    // take the folder off the screen.
    if (!own) return !workspace;
    return own == workspace && Workspace::of(editor) == workspace;
}
