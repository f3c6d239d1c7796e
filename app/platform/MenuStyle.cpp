/*
 * Rewrites the shortcut part of menu items while they are measured and painted, leaving the items
 * themselves unchanged. The text after the tab is parsed as a key sequence, turned into a symbol
 * chord and spelled out by KeyNames::render. Measuring and painting both use withPlatformKeys, so
 * the room reserved fits the text drawn.
 */
#include "platform/MenuStyle.h"

#include <QKeySequence>
#include <QStyleOptionMenuItem>

#include "platform/KeyNames.h"

namespace {

// The canonical chord of one key combination: Ctrl plays Command, Meta plays Control.
QString chord(QKeyCombination combination) {
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString result;
    if (modifiers & Qt::MetaModifier) result += u'⌃';
    if (modifiers & Qt::AltModifier) result += u'⌥';
    if (modifiers & Qt::ShiftModifier) result += u'⇧';
    if (modifiers & Qt::ControlModifier) result += u'⌘';
    switch (combination.key()) {
        case Qt::Key_Up:
            return result + u'↑';
        case Qt::Key_Down:
            return result + u'↓';
        case Qt::Key_Return:
            return result + u'↩';
        default: {
            // A chord ends in a single key character, so a key with a longer name, such as F5 or
            // Home, yields an empty string and withPlatformKeys keeps the item's text.
            const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
            return key.size() == 1 ? result + key : QString();
        }
    }
}

}  // namespace

QString MenuStyle::withPlatformKeys(const QString& text) {
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0) return text;
    const QKeySequence keys = QKeySequence::fromString(text.mid(tab + 1), QKeySequence::NativeText);
    // Text that is no shortcut, or a sequence of several combinations, stays as it is. A lone
    // Meta+Up becomes "⌃↑" and then "Super+Up".
    if (keys.count() != 1) return text;
    const QString symbols = chord(keys[0]);
    return symbols.isEmpty() ? text : text.left(tab + 1) + KeyNames::render(symbols);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && element == CE_MenuItem) {
        // The option is const and belongs to the caller, so a copy carries the new text.
        QStyleOptionMenuItem renamed(*item);
        renamed.text = withPlatformKeys(item->text);
        QProxyStyle::drawControl(element, &renamed, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && type == CT_MenuItem) {
        // Room for key names longer than Qt's own.
        const int extra = item->fontMetrics.horizontalAdvance(withPlatformKeys(item->text)) -
                          item->fontMetrics.horizontalAdvance(item->text);
        // Items only grow: a shorter name keeps the width the base style computed.
        result.rwidth() += std::max(extra, 0);
    }
    return result;
}
