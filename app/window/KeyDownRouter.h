#pragma once

#include <QObject>

class QKeyEvent;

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
    // Hands the key to the input method, and with it the keys already read from the window system behind it, which
    // skipped the method as well.
    bool handOver(const QKeyEvent& key);

    bool routing_ = false;
    bool catchingUp_ = false;
};
