/*
 * Supplies the panel's colours and tinted symbol pixmaps. The colours that differ by appearance
 * are either built on first use and returned by reference for the caller to resolve, or picked by
 * the `dark` argument. Text and separator colours are translucent black or white, so the surface
 * beneath shows through. symbol() keeps each pixmap it renders in a static cache that is never
 * emptied.
 */
#include "quickpanel/PanelColors.h"

#include <QHash>
#include <QIcon>

#include "shell/Icons.h"

namespace PanelColors {

const EditorColor& card() {
    static const EditorColor color = editorColor(Qt::white, 0x232329);
    return color;
}

const EditorColor& selection() {
    static const EditorColor color = editorColor(QColor::fromRgbF(1.0, 0.92, 0.84), 0x473125);
    return color;
}

const EditorColor& accent() {
    static const EditorColor color = editorColor(QColor::fromRgbF(0.65, 0.24, 0), 0xFF9A44);
    return color;
}

const EditorColor& systemOrange() {
    static const EditorColor color = editorColor(QColor(255, 149, 0), 0xFF9F0A);
    return color;
}

const EditorColor& keyEnabled() {
    static const EditorColor color = editorColor(QColor::fromRgbF(0.9, 0.9, 0.9), 0x42424A);
    return color;
}

const EditorColor& keyDisabled() {
    static const EditorColor color = editorColor(QColor::fromRgbF(0.95, 0.95, 0.95), 0x303037);
    return color;
}

QColor keyLit() { return QColor::fromRgbF(1.0, 0.52, 0.12); }

QColor label(bool dark) { return dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217); }

QColor secondaryLabel(bool dark) { return dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128); }

QColor separator(bool dark) { return dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26); }

QPixmap symbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    static QHash<QString, QPixmap> made;
    // What changes the pixels is all in the key: rgba() includes the alpha, so a faded tint gets
    // its own entry, and the ratio separates screens of different density.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(name).arg(color.rgba()).arg(size).arg(devicePixelRatio);
    auto found = made.constFind(key);
    if (found == made.cend()) {
        found = made.insert(key, Icons::named(name, color).pixmap(QSize(size, size), devicePixelRatio));
    }
    return *found;
}

}  // namespace PanelColors
