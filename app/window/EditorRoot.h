#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QMimeData;

// The content view of an editor window; it takes dropped Markdown files and folders and passes them on.
class EditorRoot : public QWidget {
    Q_OBJECT

public:
    EditorRoot();

    void setContent(QWidget* content);
    // The dropped URLs that can be opened, in order: folders and files with a Markdown extension.
    static QList<QUrl> files(const QMimeData& data);

Q_SIGNALS:
    void filesDropped(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
