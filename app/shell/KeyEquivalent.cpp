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
            return key.toUpper().unicode();  // printable keys are their upper-case code point in Qt
    }
}

// The key under each shifted symbol of a US keyboard, which the keyboard map shows.
QChar unshifted(QChar symbol) {
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    static const QString base = QStringLiteral("`1234567890-=[]\\;',./");
    const qsizetype at = shifted.indexOf(symbol);
    return at < 0 ? symbol : base.at(at);
}

}  // namespace

QString KeyEquivalent::chord() const {
    if (key.isEmpty()) return {};
    QString result;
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

std::optional<KeyEquivalent> KeyEquivalent::of(QKeyCombination keys) {
    const Qt::KeyboardModifiers pressed = keys.keyboardModifiers();
    if (!(pressed & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return std::nullopt;
    Modifiers modifiers;
    if (pressed & Qt::ControlModifier) modifiers |= Modifier::ctrl;
    if (pressed & Qt::AltModifier) modifiers |= Modifier::alt;
    if (pressed & Qt::MetaModifier) modifiers |= Modifier::super;
    if (pressed & Qt::ShiftModifier) modifiers |= Modifier::shift;
    switch (keys.key()) {
        case Qt::Key_Up:
            return KeyEquivalent{QString(QChar(upArrow)), modifiers};
        case Qt::Key_Down:
            return KeyEquivalent{QString(QChar(downArrow)), modifiers};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return KeyEquivalent{QStringLiteral("\r"), modifiers};
        default:
            break;
    }
    const int key = keys.key();
    // Printable ASCII but the space bar; a letter key is its upper-case letter in Qt.
    if (key <= Qt::Key_Space || key > Qt::Key_AsciiTilde) return std::nullopt;
    const QChar base = unshifted(QChar(key));
    if (base != QChar(key)) modifiers |= Modifier::shift;
    return KeyEquivalent{QString(base.toLower()), modifiers};
}

KeyEquivalent KeyEquivalent::of(const QAction* item) {
    return {item->property("keyEquivalent").toString(),
            Modifiers::fromInt(static_cast<int>(item->property("modifierMask").toUInt()))};
}

void KeyEquivalent::applyTo(QAction* item) const {
    item->setProperty("keyEquivalent", key);
    item->setProperty("modifierMask", static_cast<uint>(modifiers.toInt()));
    // The menus are shared by every window, so their keys work in whichever window is active.
    item->setShortcutContext(Qt::ApplicationShortcut);
    item->setShortcut(keySequence());
}
