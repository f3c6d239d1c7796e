#pragma once

// User-perceived characters (extended grapheme clusters) of a UTF-16 text.

#include <EditorCore/Text.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace EditorCore::Graphemes {

// True when every code unit is a character of its own. Below U+0300 only CR LF joins two units, so a
// text without CR whose units all lie below U+0300 needs no segmentation; most file names qualify.
// Runs on every candidate of a search, so it looks at four units at a time.
inline bool singleUnits(TextView text) {
    constexpr uint64_t lanes = 0x0001000100010001;
    uint64_t high = 0;  // bit 7 or 8 of a lane set: a unit at U+0300 or above
    uint64_t cr = 0;    // bit 15 of a lane set: a CR
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t units = 0;
        std::memcpy(&units, text.data() + i, sizeof units);
        high |= ((units >> 8) & (0xFF * lanes)) + 0x7D * lanes;  // ≥ 0x80 exactly when the high byte is ≥ 3
        const uint64_t x = units ^ (u'\r' * lanes);
        cr |= (x - lanes) & ~x & (0x8000 * lanes);  // marks a lane that is zero
    }
    bool simple = (high & (0x0180 * lanes)) == 0 && cr == 0;
    for (; i < text.size(); ++i) simple &= text[i] < 0x300 && text[i] != u'\r';
    return simple;
}

// Offsets of the character boundaries: 0, …, text.size(); one more entry than there are characters.
std::vector<int32_t> boundaries(TextView text);

size_t count(TextView text);

}  // namespace EditorCore::Graphemes
