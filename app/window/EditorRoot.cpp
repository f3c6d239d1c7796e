#include "window/EditorRoot.h"


#include <EditorCore/ProjectItem.h>

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QVBoxLayout>

EditorRoot::EditorRoot() {
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void EditorRoot::setContent(QWidget* content) { layout()->addWidget(content); }

QList<QUrl> EditorRoot::files(const QMimeData& data) {
    QList<QUrl> result;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        const QString extension = QFileInfo(path).suffix().toLower();
        const std::u16string key(reinterpret_cast<const char16_t*>(extension.utf16()), extension.size());
        if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir() ||
            EditorCore::ProjectItem::extensions().contains(key))
            result.append(url);
    }
    return result;
}

void EditorRoot::dragEnterEvent(QDragEnterEvent* event) {
    if (!files(*event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

void EditorRoot::dragMoveEvent(QDragMoveEvent* event) {
    if (!files(*event->mimeData()).isEmpty()) event->acceptProposedAction();
    else event->ignore();
}

void EditorRoot::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = files(*event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT filesDropped(urls);
}
