/*
 * Adapts a workspace to the panel's folder interface: calls go straight through, except that the
 * file list is put once into a shared immutable list and kept until the workspace changes.
 */
#include "quickpanel/WorkspaceFolder.h"

#include "workspace/Workspace.h"

WorkspaceFolder* WorkspaceFolder::of(const std::shared_ptr<Workspace>& workspace) {
    if (!workspace) return nullptr;
    if (auto* made = workspace->findChild<WorkspaceFolder*>(QString(), Qt::FindDirectChildrenOnly)) return made;
    // The workspace is its parent and owns it, which is also how the lookup above finds it next
    // time.
    return new WorkspaceFolder(*workspace);
}

WorkspaceFolder::WorkspaceFolder(Workspace& workspace) : PanelFolder(&workspace), workspace_(workspace) {
    connect(&workspace, &Workspace::changed, this, [this] {
        // Dropped before the signal, so a listener that calls files() gets a fresh list. A search
        // still holding the old list keeps it alive.
        files_.reset();
        Q_EMIT changed();
    });
}

QUrl WorkspaceFolder::root() const { return workspace_.root(); }

ProjectFiles WorkspaceFolder::files() const {
    if (!files_) files_ = std::make_shared<const std::vector<EditorCore::ProjectItem::Ptr>>(workspace_.files());
    return files_;
}

bool WorkspaceFolder::isScanning() const { return workspace_.scanning(); }

QList<QUrl> WorkspaceFolder::recent() const { return workspace_.recent(); }

bool WorkspaceFolder::contains(const QUrl& url) const { return workspace_.contains(url); }
