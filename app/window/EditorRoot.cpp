/*
 * Accepts drops over the whole content of a window and picks from the dropped URLs those the
 * editor can open.
 */
#include "window/EditorRoot.h"

#include <EditorCore/ProjectItem.h>

#include <QFileInfo>
#include <QMimeData>
#include <QVBoxLayout>

#include "source/QtText.h"
#include "window/FileDropRouter.h"

EditorRoot::EditorRoot() {
    FileDropRouter::install();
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
        // A trailing slash counts as a folder without asking the disk. The extension was lowered
        // above, so NOTE.MD passes as note.md does.
        if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir() ||
            EditorCore::ProjectItem::extensions().contains(QtText::text(extension)))
            result.append(url);
    }
    return result;
}
