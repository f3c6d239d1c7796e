/*
 * Filters the application's events to learn which item a key belongs to. A key first arrives as a
 * ShortcutOverride, which is swallowed so that Qt goes on to its shortcut map. A match comes back
 * as a Shortcut event, anything else as a KeyPress, and either one leads to answer(), after which
 * the filter lets everything pass.
 */
#include "shell/ShortcutResolver.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWidget>

namespace {
// Without this, pressing Ctrl on the way to Ctrl+K would already be the answer. Key_unknown counts
// too, so a key Qt cannot name does not end the listening.
bool isModifierAlone(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_unknown:
            return true;
        default:
            return false;
    }
}
// Drops the keypad flag, so that 5 on the keypad and 5 in the top row give the same combination.
QKeyCombination withoutKeypad(const QKeyEvent& event) {
    return QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key()));
}
}  // namespace

ShortcutResolver::ShortcutResolver(const QList<MenuCommand>& commands, QWidget* window, Resolved resolved)
    : window_(window), resolved_(std::move(resolved)) {
    for (int index = 0; index < commands.size(); ++index) {
        const QAction* item = commands[index].item;
        // Items without a shortcut are left out but still count in the numbering: if only the
        // second of three has one, it is stored with index 1.
        if (item && !MenuCommand::shortcut(item).isEmpty()) indexes_.insert(item, index);
    }
    qApp->installEventFilter(this);
}

ShortcutResolver::~ShortcutResolver() {
    if (qApp) qApp->removeEventFilter(this);
}

bool ShortcutResolver::isOurs(const QObject* receiver) const {
    return window_ && receiver->isWidgetType() && static_cast<const QWidget*>(receiver)->window() == window_;
}

bool ShortcutResolver::eventFilter(QObject* receiver, QEvent* event) {
    if (!listening_) return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            if (!isOurs(receiver)) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            // Escape is not matched: accepting the override sends it straight on as a key press, answered below.
            if (key->key() == Qt::Key_Escape) {
                key->accept();
            } else {
                matching_ = true;
                pressed_ = withoutKeypad(*key);
            }
            return true;
        }
        case QEvent::Shortcut: {
            // The receiver is an action rather than a widget, so isOurs() cannot tell whose key it
            // was; matching_ ties the event to a key from this window.
            if (!matching_) return false;
            // What the menu bar would run. An ambiguous key runs nothing there, so it names nothing here.
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            const auto found = indexes_.constFind(receiver);
            const bool matched = found != indexes_.cend() && !shortcut->isAmbiguous();
            answer({matched ? std::optional<int>(*found) : std::nullopt, false, pressed_});
            return true;
        }
        case QEvent::KeyPress: {
            if (!isOurs(receiver)) return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isModifierAlone(key->key())) return true;
            answer({std::nullopt, key->key() == Qt::Key_Escape, withoutKeypad(*key)});
            return true;
        }
        default:
            return false;
    }
}

void ShortcutResolver::answer(const Answer& answer) {
    // Cleared before the callback, so events delivered while it runs, say from a dialog it opens,
    // cannot produce a second answer.
    listening_ = false;
    matching_ = false;
    if (resolved_) resolved_(answer);
}
