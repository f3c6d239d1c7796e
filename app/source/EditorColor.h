#pragma once

#include <QColor>
#include <QPalette>

// A colour that depends on the appearance: the light colour, or an sRGB value (0xRRGGBB) under a dark
// palette. Resolve it at paint time so that a palette change re-colours without recomputing anything.
struct EditorColor {
    QColor light;
    QRgb dark = 0;

    QColor resolve(bool darkAppearance) const;
    QColor resolve(const QPalette& palette) const;
};

EditorColor editorColor(const QColor& light, QRgb dark);

// The editor background.
const EditorColor& canvas();

// Dark when the palette's window colour is of low lightness.
bool isDarkAppearance(const QPalette& palette);
