#pragma once

#include <QTreeView>

// The sidebar's outline: a tree view that opens the selected row with Return or Enter and hands the focus back to
// the editor with Escape; every other key is the tree's (arrows move, left and right collapse and expand).
class FileTree final : public QTreeView {
    Q_OBJECT

public:
    using QTreeView::QTreeView;

Q_SIGNALS:
    void returnPressed(const QModelIndex& index);
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
