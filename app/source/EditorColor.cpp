/*
 * Reduces a palette to light or dark by its window colour's lightness, then picks that form of a
 * colour; the dark value's alpha byte is ignored, so 0x111115 comes out opaque.
 */
#include "source/EditorColor.h"

QColor EditorColor::resolve(bool darkAppearance) const {
    return darkAppearance ? QColor::fromRgb(qRed(dark), qGreen(dark), qBlue(dark)) : light;
}

QColor EditorColor::resolve(const QPalette& palette) const { return resolve(isDarkAppearance(palette)); }

EditorColor editorColor(const QColor& light, QRgb dark) { return EditorColor{light, dark}; }

const EditorColor& canvas() {
    static const EditorColor color = editorColor(Qt::white, 0x111115);
    return color;
}

bool isDarkAppearance(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }
