#pragma once

#include <QSettings>

// The application's settings store: organisation and application "Quillory".
namespace Settings {
inline QSettings make() { return QSettings(QStringLiteral("Quillory"), QStringLiteral("Quillory")); }
}  // namespace Settings
