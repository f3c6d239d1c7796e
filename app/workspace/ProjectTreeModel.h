#pragma once

#include <EditorCore/ProjectItem.h>

#include <QAbstractItemModel>
#include <QIcon>
#include <QPalette>
#include <memory>
#include <string>
#include <unordered_map>

// The scanned tree of a workspace as the sidebar's outline shows it: the root's children are the top-level rows.
// Rows cost nothing until the view asks for them, and a folder's rows are indexed only once it is expanded, so a
// folder of 100,000 files is shown as fast as one of ten.
class ProjectTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    using Item = EditorCore::ProjectItem;

    static constexpr int rowHeight = 26;
    static constexpr int iconSize = 17;

    explicit ProjectTreeModel(QObject* parent = nullptr);
    ~ProjectTreeModel() override;

    const Item::Ptr& root() const { return root_; }
    // Shows another tree; the one shown before is let go of off the UI thread.
    void setRoot(Item::Ptr root);
    // The item of a row; the root for none.
    const Item& item(const QModelIndex& index) const;
    // The row of the item at `path` (bytes of a path), or none when no item of the tree is there.
    QModelIndex indexOf(const std::string& path) const;
    // The colours of names and icons follow the light or dark appearance of `palette`.
    void setPalette(const QPalette& palette);

    // The label of an item: its file name, with control characters (a line feed, say) shown as their pictures.
    static QString label(const Item& item);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // A folder whose rows the view has asked for: index() hands out its children with it as their parent.
    struct Folder {
        const Item* item;
        Folder* parent;
        int row;
        std::unordered_map<int, std::unique_ptr<Folder>> folders;
    };

    Folder* folderOf(const QModelIndex& index) const;

    Item::Ptr root_;
    mutable std::unique_ptr<Folder> top_;
    QIcon folderIcon_;
    QIcon documentIcon_;
    QIcon otherIcon_;
    QIcon warningIcon_;
    QIcon folderWarningIcon_;
    QColor label_;
    QColor secondary_;
};
