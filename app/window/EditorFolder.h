#pragma once

#include <QString>

class QWidget;

// What an editor window asks of the folder it belongs to. The folder is a workspace shared by several windows; the
// workspace layer implements this, one object for each window it attaches (EditorWindow::setFolder), and the
// object leaves the workspace when the window lets it go.
class EditorFolder {
public:
    virtual ~EditorFolder() = default;

    // The folder's standardized path: the window's tabbing identifier and, by its last component, its subtitle.
    virtual QString root() const = 0;
    // This window's own sidebar, which the window places at the left of its editor area.
    virtual QWidget* sidebar() const = 0;

    // The sidebar state that all windows of the folder share.
    virtual bool isSidebarVisible() const = 0;
    virtual int sidebarWidth() const = 0;
    virtual void setSidebarWidth(int width) = 0;
    // Shows or hides the sidebar in every window of the folder.
    virtual void setSidebarVisible(bool visible) = 0;
    // Moves the keyboard focus into this window's sidebar.
    virtual void focusSidebar() = 0;

    // Rescans the folder.
    virtual void refresh() = 0;
    // Forgets which folders were expanded and collapses this window's tree.
    virtual void collapse() = 0;
    // Every window of the folder leaves it (this object goes with this window's leaving).
    virtual void detach() = 0;
    // The window became key: its file joins the folder's recent files, the sidebar reloads, and a folder not read
    // for a while is rescanned.
    virtual void becameKey() = 0;
};
