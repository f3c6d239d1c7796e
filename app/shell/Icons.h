#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The symbol icons, one SVG per name ("doc.text" → :/icons/doc.text.svg), drawn in one outline style in black
// and tinted here. resources/icons/icons.txt lists the names; the build fails when one has no file.
class Icons {
public:
    // The icon tinted with `color` (default: the application palette's text colour, a disabled look included).
    // A name without an icon is a programming error and stops the program.
    static QIcon named(const QString& name, const QColor& color = {});
};
