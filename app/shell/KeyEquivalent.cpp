/*
 * Converts a menu key into its symbol chord or a Qt key sequence, and stores it on an action and
 * reads it back. Storing writes two properties and the live shortcut; reading uses the properties
 * alone, so shortcuts added to the action later do not change the chord that is shown.
 */
#include "shell/KeyEquivalent.h"

#include <QAction>

namespace {

int qtKey(QChar key) {
    switch (key.unicode()) {
        case KeyEquivalent::upArrow:
            return Qt::Key_Up;
        case KeyEquivalent::downArrow:
            return Qt::Key_Down;
        case u'\r':
            return Qt::Key_Return;
        default:
            // Menu keys are stored in lower case: "p" becomes U+0050, which is the value of
            // Qt::Key_P.
            return key.toUpper().unicode();  // printable keys are their upper-case code point in Qt
    }
}

}  // namespace

QString KeyEquivalent::chord() const {
    if (key.isEmpty()) return {};
    QString result;
    // The order of these four tests is the order of the symbols, so it must stay as it is for
    // chords to remain canonical.
    if (modifiers.testFlag(Modifier::super)) result += u'⌃';
    if (modifiers.testFlag(Modifier::alt)) result += u'⌥';
    if (modifiers.testFlag(Modifier::shift)) result += u'⇧';
    if (modifiers.testFlag(Modifier::ctrl)) result += u'⌘';
    switch (key.at(0).unicode()) {
        case u'\r':
            return result + u'↩';
        case upArrow:
            return result + u'↑';
        case downArrow:
            return result + u'↓';
        default:
            return result + key.toUpper();
    }
}

QKeySequence KeyEquivalent::keySequence() const {
    if (key.isEmpty()) return {};
    Qt::KeyboardModifiers keys;
    if (modifiers.testFlag(Modifier::ctrl)) keys |= Qt::ControlModifier;
    if (modifiers.testFlag(Modifier::alt)) keys |= Qt::AltModifier;
    if (modifiers.testFlag(Modifier::super)) keys |= Qt::MetaModifier;
    if (modifiers.testFlag(Modifier::shift)) keys |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(keys, static_cast<Qt::Key>(qtKey(key.at(0)))));
}

KeyEquivalent KeyEquivalent::of(const QAction* item) {
    // An action without these properties reads as an empty key and a zero mask, which means no
    // shortcut.
    return {item->property("keyEquivalent").toString(),
            Modifiers::fromInt(static_cast<int>(item->property("modifierMask").toUInt()))};
}

void KeyEquivalent::applyTo(QAction* item) const {
    item->setProperty("keyEquivalent", key);
    item->setProperty("modifierMask", static_cast<uint>(modifiers.toInt()));
    // The menus are shared by every window, so their keys work in whichever window is active.
    item->setShortcutContext(Qt::ApplicationShortcut);
    // An empty key gives an empty sequence here, which clears the action's shortcut.
    item->setShortcut(keySequence());
}
