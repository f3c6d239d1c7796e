/*
 * Spells out a chord of symbols as key names joined by plus signs. After an optional "fn " prefix,
 * the last UTF-16 unit is the key and whatever stands before it is searched for modifiers, so
 * their order in the chord does not matter.
 */
#include "platform/KeyNames.h"

#include <QStringList>

QString KeyNames::render(const QString& chord) {
    QStringView rest(chord);
    QStringList parts;
    if (rest.startsWith(u"fn ")) {
        parts.append(QStringLiteral("Fn"));
        rest = rest.mid(3);
    }
    if (rest.isEmpty()) return {};
    // The check above guarantees the one unit removed here. "⇧⌘P" splits into "⇧⌘" and "P", giving
    // "Ctrl+Shift+P".
    const QStringView modifiers = rest.chopped(1);
    // Qt's own order of modifier names, so menus and the palette read alike.
    if (modifiers.contains(u'⌃')) parts.append(QStringLiteral("Super"));
    if (modifiers.contains(u'⌘')) parts.append(QStringLiteral("Ctrl"));
    if (modifiers.contains(u'⌥')) parts.append(QStringLiteral("Alt"));
    if (modifiers.contains(u'⇧')) parts.append(QStringLiteral("Shift"));
    const QChar key = rest.back();
    switch (key.unicode()) {
        case u'↑':
            parts.append(QStringLiteral("Up"));
            break;
        case u'↓':
            parts.append(QStringLiteral("Down"));
            break;
        case u'↩':
            parts.append(QStringLiteral("Return"));
            break;
        case u' ':
            parts.append(QStringLiteral("Space"));
            break;
        default:
            parts.append(key);
    }
    return parts.join(u'+');
}
