#pragma once

#include <EditorCore/Text.h>

#include <QString>

// The one bridge between Qt's strings and the core's UTF-16 text. Both are UTF-16, so a view costs nothing;
// it lives only as long as the QString it looks at.
namespace QtText {
inline EditorCore::TextView view(const QString& string) {
    return {reinterpret_cast<const char16_t*>(string.utf16()), static_cast<size_t>(string.size())};
}
inline EditorCore::TextView view(QStringView string) {
    return {reinterpret_cast<const char16_t*>(string.utf16()), static_cast<size_t>(string.size())};
}
inline EditorCore::Text text(const QString& string) { return string.toStdU16String(); }
inline QString string(EditorCore::TextView text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace QtText
