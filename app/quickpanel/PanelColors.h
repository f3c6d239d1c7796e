#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include "source/EditorColor.h"

// The colours of the quick panel and its keyboard map, light and dark, and its tinted symbols.
namespace PanelColors {

const EditorColor& card();
const EditorColor& selection();
const EditorColor& accent();        // the text and icon of the chosen tab
const EditorColor& systemOrange();  // the search icon, a key lookup under way
const EditorColor& keyEnabled();
const EditorColor& keyDisabled();
QColor keyLit();

// The text colours on the card.
QColor label(bool dark);
QColor secondaryLabel(bool dark);
QColor separator(bool dark);

// The symbol `name` in `color`, `size` logical pixels square, made once and kept.
QPixmap symbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio);

}  // namespace PanelColors
