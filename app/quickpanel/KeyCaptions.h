#pragma once

#include <QHash>
#include <QString>

// The short captions the keyboard map writes under a key's label: by the localized title of the command the key
// runs. The captions come from the "Keycaps" translations, then the ordinary ones, then English.
namespace KeyCaptions {

// Localized menu title → caption as shown.
const QHash<QString, QString>& captions();
// The caption of an English caption text as shown.
QString shown(const char* caption);

constexpr const char* context = "Keycaps";

}  // namespace KeyCaptions
