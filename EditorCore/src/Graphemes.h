#pragma once

// User-perceived characters (extended grapheme clusters) of a UTF-16 text.

#include <EditorCore/Text.h>

#include <cstdint>
#include <vector>

namespace EditorCore::Graphemes {

// True when every code unit is a character of its own. Below U+0300 only CR LF joins two units, so a
// text without CR whose units all lie below U+0300 needs no segmentation; most file names qualify.
inline bool singleUnits(TextView text) {
    bool simple = true;
    for (const char16_t unit : text) simple &= unit < 0x300 && unit != u'\r';
    return simple;
}

// Offsets of the character boundaries: 0, …, text.size(); one more entry than there are characters.
std::vector<int32_t> boundaries(TextView text);

size_t count(TextView text);

}  // namespace EditorCore::Graphemes
