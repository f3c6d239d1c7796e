#pragma once

#include <QCoreApplication>
#include <QString>

// The preview's visible texts, looked up in the application's own string table (the one context every text of the
// application is keyed in), so that they follow the interface language.
namespace PreviewText {
inline QString text(const char* english) { return QCoreApplication::translate("Quillory", english); }
}  // namespace PreviewText
