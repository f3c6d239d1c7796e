/*
 * Claims file drags over an editor window before the child view under the pointer sees them,
 * handing the files to that window's EditorRoot.
 */
#include "window/FileDropRouter.h"

#include <QApplication>
#include <QDropEvent>
#include <QWidget>

#include "window/EditorRoot.h"

namespace {
EditorRoot* rootOf(QWidget* widget) {
    for (QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget())
        if (auto* root = qobject_cast<EditorRoot*>(ancestor)) return root;
    return nullptr;
}
}  // namespace

void FileDropRouter::install() {
    static FileDropRouter* router = nullptr;
    // Without an application object `router` stays null, so a later call can still install the
    // filter.
    if (router || !qApp) return;
    router = new FileDropRouter;
    router->setParent(qApp);
    qApp->installEventFilter(router);
}

bool FileDropRouter::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) || !receiver->isWidgetType())
        return false;
    // Drag-enter and drag-move events derive from QDropEvent, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    EditorRoot* root = rootOf(static_cast<QWidget*>(receiver));
    if (!root) return false;
    const QList<QUrl> files = EditorRoot::files(*drop->mimeData());
    if (files.isEmpty()) return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move are only accepted, which keeps the drag alive until the drop.
    if (type == QEvent::Drop) Q_EMIT root->filesDropped(files);
    return true;
}
