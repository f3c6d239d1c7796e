#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QMimeData;

// The content view of an editor window. Markdown files and folders dropped anywhere on it or on the views
// inside it open (FileDropRouter delivers them here).
class EditorRoot : public QWidget {
    Q_OBJECT

public:
    EditorRoot();

    void setContent(QWidget* content);
    // The dropped URLs that can be opened, in order: folders and files with a Markdown extension.
    static QList<QUrl> files(const QMimeData& data);

Q_SIGNALS:
    void filesDropped(const QList<QUrl>& urls);
};
