/*
 * Turns Return, Enter and Escape into signals and returns before the base class, so the tree's own
 * handling of them never runs.
 */
#include "workspace/FileTree.h"

#include <QKeyEvent>

void FileTree::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT returnPressed(currentIndex());
            return;
        case Qt::Key_Escape:
            Q_EMIT escapePressed();
            return;
        default:
            QTreeView::keyPressEvent(event);
    }
}
