#pragma once

#include <QObject>

// Qt delivers a key straight to the focused widget, so the windows' hook in front of key-down dispatch
// is one application-wide filter: it lets the editor window of the key's target move the focus, then
// delivers the key to whatever has the focus afterwards. It also keeps Undo and Redo from a page that has
// nothing to undo: the web view claims those shortcuts even then, and they belong to the document.
class KeyDownRouter : public QObject {
    Q_OBJECT

public:
    static void install();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool routing_ = false;
};
