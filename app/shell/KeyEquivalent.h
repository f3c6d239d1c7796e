#pragma once

#include <QKeySequence>
#include <QString>

#include "shell/Modifier.h"

class QAction;

// A menu item's key: at most one character (letters lower case; U+F700 and U+F701 are the Up and Down arrows)
// and the modifier set. An empty key means no shortcut, whatever the modifiers say.
struct KeyEquivalent {
    static constexpr char16_t upArrow = 0xF700;
    static constexpr char16_t downArrow = 0xF701;

    QString key;
    Modifiers modifiers;

    // The canonical chord: modifier symbols in the order ⌃ ⌥ ⇧ ⌘, then the key upper-cased ("⇧⌘P", "⌥⌘↑", "⌃/");
    // "" without a key.
    QString chord() const;
    // The keys that trigger it, as Qt names them (Super is Qt's Meta).
    QKeySequence keySequence() const;

    // What a menu item carries in its "keyEquivalent" and "modifierMask" properties.
    static KeyEquivalent of(const QAction* item);
    void applyTo(QAction* item) const;

    friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;
};
