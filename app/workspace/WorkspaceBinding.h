#pragma once

#include <QPointer>
#include <memory>

#include "window/EditorFolder.h"

class EditorWindow;
class FileSidebar;
class Workspace;

// One editor window's membership in a workspace: the window's sidebar, and what the window asks of its folder.
// The window owns it; the workspace knows it for as long as the window keeps it.
class WorkspaceBinding final : public EditorFolder {
public:
    // Binds `editor` to `workspace`, or unbinds it with none: the window leaves its old workspace, takes a sidebar
    // of the new one (scanning a workspace never read, or read long ago), shows or hides it as the workspace's
    // windows do, and groups its tabs and names its title after the folder.
    static void attach(EditorWindow& editor, const std::shared_ptr<Workspace>& workspace);

    WorkspaceBinding(EditorWindow& editor, std::shared_ptr<Workspace> workspace);
    ~WorkspaceBinding() override;

    EditorWindow& editor() const { return editor_; }
    const std::shared_ptr<Workspace>& workspace() const { return workspace_; }
    FileSidebar& fileSidebar() const;

    QString root() const override;
    QWidget* sidebar() const override;
    bool isSidebarVisible() const override;
    int sidebarWidth() const override;
    void setSidebarWidth(int width) override;
    void setSidebarVisible(bool visible) override;
    void focusSidebar() override;
    void refresh() override;
    void collapse() override;
    void detach() override;
    void becameKey() override;

private:
    EditorWindow& editor_;
    std::shared_ptr<Workspace> workspace_;
    QPointer<FileSidebar> sidebar_;
};
