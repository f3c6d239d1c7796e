#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

class EditorWindow;
class FileTree;
class ProjectTreeModel;
class QLabel;
class QMenu;
class QModelIndex;
class QToolButton;
class Workspace;

// The left pane of an editor window in a workspace: the folder's name with a new-file and a refresh button, the
// scanned tree as an outline, and a status line. A file opens (as a tab of the window) on a click or Return, a
// folder expands and collapses, and what is expanded is remembered in the workspace for all its windows. Each
// window has its own sidebar; all sidebars of a workspace show the same tree.
class FileSidebar final : public QWidget {
    Q_OBJECT

public:
    FileSidebar(EditorWindow& editor, std::shared_ptr<Workspace> project);
    ~FileSidebar() override;

    // Shows the workspace's current tree with its folders expanded as remembered and those leading to the
    // window's document, selects the document, and says how far the scan is.
    void reload();
    // Selects the row of the window's document when its folders are expanded.
    void selectDocument();
    // Moves the focus into the outline (selecting the first row when none is), and back to the editor.
    void focus();
    void focusEditor();
    // Opens a file (one the editor cannot edit shows in the file manager), or expands or collapses a folder.
    void activate(const QModelIndex& row);
    // Fills the context menu of the row `clicked` (none: empty space).
    void menuNeedsUpdate(QMenu& menu, const QModelIndex& clicked);
    // Where a new file or folder goes: from the context menu, the folder of the row it opened on; else the root.
    QString destination(bool fromMenu) const;
    void createFile(bool fromMenu);
    void createFolder(bool fromMenu);
    void copyPath();
    void reveal();
    // Rescans the folder and says so at once.
    void reloadDisk();

    FileTree& outline() const { return *outline_; }
    ProjectTreeModel& model() const { return *model_; }
    QString title() const;
    QString status() const;
    QToolButton* addButton() const { return add_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The item a context menu opened on.
    struct MenuItem {
        std::string path;
        bool isFolder;
    };

    void saveState(const QModelIndex& index, bool expanded);
    void restore(const QModelIndex& folder, const std::string& current);
    void setStatus(const QString& text);
    void layOut();
    // The path of the window's document, standardized; empty when there is none.
    std::string currentPath() const;

    QPointer<EditorWindow> owner_;
    std::shared_ptr<Workspace> project_;
    ProjectTreeModel* model_;
    FileTree* outline_;
    QLabel* title_;
    QLabel* status_;
    QToolButton* add_;
    QToolButton* refresh_;
    QString statusText_;
    bool restoring_ = false;
    std::optional<MenuItem> menuItem_;
};
