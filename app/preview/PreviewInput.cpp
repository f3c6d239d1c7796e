/*
 * Remembers when the reader last acted in the web view, so that the bridge can tell requests that
 * follow an action from those the page makes alone. One event filter on the view and its
 * descendant widgets feeds the state that recent() and takeOpen() read.
 */
#include "PreviewInput.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

namespace {

constexpr qint64 window = 1000;  // ms an action makes the page's requests acceptable

}  // namespace

PreviewInput::PreviewInput(QWidget* view) : QObject(view) { watch(view); }

void PreviewInput::watch(QObject* object) {
    if (!object->isWidgetType()) return;
    object->installEventFilter(this);
    for (QObject* child : object->children()) watch(child);
}

bool PreviewInput::recent() const { return last.isValid() && last.elapsed() < window; }

bool PreviewInput::takeOpen() {
    const bool allowed = open && recent();
    // Cleared even when the answer is no; the next press sets it again.
    open = false;
    return allowed;
}

bool PreviewInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            // Widgets added later need the filter too, or input reaching them would go unnoticed.
            watch(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            last.start();
            open = true;
            break;
        // Typing through an input method, and leaving the page (which commits an edit in place).
        case QEvent::InputMethod:
        case QEvent::FocusOut:
            // Restarts the time but leaves `open` alone, so these events permit edits without
            // granting another link.
            last.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
