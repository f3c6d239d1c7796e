#pragma once

#include <QObject>

// Files and folders dropped anywhere on an editor window open; the views inside it (the source, the page) would
// otherwise take the drop and insert the file's path or address. One application-wide filter: a drag that
// carries something the window opens goes to the window's EditorRoot; any other drag, text included, reaches the
// view under the pointer as usual.
class FileDropRouter : public QObject {
    Q_OBJECT

public:
    static void install();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
};
