/*
 * Ties one editor window to a shared workspace. A binding enters the workspace's list when
 * constructed and leaves it when destroyed, which is how reloads and showing or hiding reach the
 * windows bound at the time. Width, visibility and expanded folders live in the workspace, so the
 * binding forwards those calls and keeps just the sidebar for itself.
 */
#include "workspace/WorkspaceBinding.h"

#include "window/EditorWindow.h"
#include "workspace/FileSidebar.h"
#include "workspace/FileTree.h"
#include "workspace/Workspace.h"

void WorkspaceBinding::attach(EditorWindow& editor, const std::shared_ptr<Workspace>& workspace) {
    if (!workspace) {
        editor.setFolder(nullptr);
        editor.showSidebar(false);
        return;
    }
    auto binding = std::make_unique<WorkspaceBinding>(editor, workspace);
    // Taken before the move below, which leaves `binding` empty; the sidebar object itself stays
    // where it is.
    FileSidebar& sidebar = binding->fileSidebar();
    editor.setFolder(std::move(binding));
    workspace->refreshIfStale();
    sidebar.reload();
    editor.showSidebar(workspace->visible());
}

WorkspaceBinding::WorkspaceBinding(EditorWindow& editor, std::shared_ptr<Workspace> workspace)
    : editor_(editor), workspace_(std::move(workspace)), sidebar_(new FileSidebar(editor, workspace_)) {
    workspace_->bindings_.append(this);
}

WorkspaceBinding::~WorkspaceBinding() {
    // Leaving the list first keeps the workspace from reloading a deleted sidebar. If the sidebar
    // was already destroyed elsewhere, the QPointer is null and the delete does nothing.
    workspace_->bindings_.removeOne(this);
    delete sidebar_;
}

QString WorkspaceBinding::root() const { return workspace_->rootPath(); }

QWidget* WorkspaceBinding::sidebar() const { return sidebar_; }

FileSidebar& WorkspaceBinding::fileSidebar() const { return *sidebar_; }

bool WorkspaceBinding::isSidebarVisible() const { return workspace_->visible(); }

int WorkspaceBinding::sidebarWidth() const { return workspace_->width(); }

void WorkspaceBinding::setSidebarWidth(int width) { workspace_->setWidth(width); }

void WorkspaceBinding::setSidebarVisible(bool visible) { workspace_->setVisible(visible); }

void WorkspaceBinding::focusSidebar() {
    if (sidebar_) sidebar_->focus();
}

void WorkspaceBinding::refresh() { workspace_->refresh(); }

void WorkspaceBinding::collapse() {
    workspace_->expanded().clear();
    if (sidebar_) sidebar_->outline().collapseAll();
}

void WorkspaceBinding::detach() { workspace_->detach(); }

void WorkspaceBinding::becameKey() {
    workspace_->noteOpened(editor_.fileURL());
    if (sidebar_) sidebar_->reload();
    workspace_->refreshIfStale();
}
