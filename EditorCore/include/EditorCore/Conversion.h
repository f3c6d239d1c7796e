#pragma once

#include <EditorCore/Text.h>

#include <vector>

namespace EditorCore {

// A conversion of the selected text; the application's command table names these cases.
enum class Conversion { upper, lower, title, slug, escape, unescape };

namespace Conversions {

// The conversion of one string. Case mapping is Unicode's full mapping in the root locale, so the result
// never depends on the user's language (no dotless i under a Turkish locale).
Text transform(TextView text, Conversion conversion);

// One edit per editing range, replacing its text by the conversion and selecting the result. Empty when
// no result differs from its text (so that no undo step is recorded) or when a range lies outside the text.
std::vector<TextEdit> convert(TextView text, const std::vector<TextRange>& editingRanges, Conversion conversion);

}  // namespace Conversions

}  // namespace EditorCore
