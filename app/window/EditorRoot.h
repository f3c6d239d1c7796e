#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class EditorWindow;
class QMimeData;

// The content view of an editor window; it takes dropped Markdown files and folders and opens them.
class EditorRoot : public QWidget {
    Q_OBJECT

public:
    explicit EditorRoot(EditorWindow* editor);

    void setContent(QWidget* content);
    // The dropped URLs that can be opened, in order: folders and files with a Markdown extension.
    static QList<QUrl> files(const QMimeData& data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<EditorWindow> editor_;
};
