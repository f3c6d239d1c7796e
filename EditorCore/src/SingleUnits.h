#pragma once

// A quick test that spares most short texts (file names, queries) a segmentation into characters.

#include <EditorCore/Text.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace EditorCore::Graphemes {

// True when every code unit is a character of its own. Below U+0300 only CR LF joins two units, so a
// text without CR whose units all lie below U+0300 needs no segmentation; most file names qualify.
// Runs on every candidate a search matches, so it looks at eight or four units at a time.
inline bool singleUnits(TextView text) {
    size_t i = 0;
    bool simple = true;
#if defined(__SSE2__)
    __m128i bad = _mm_setzero_si128();
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        bad = _mm_or_si128(bad, _mm_subs_epu16(units, _mm_set1_epi16(0x2FF)));  // non-zero from U+0300 up
        bad = _mm_or_si128(bad, _mm_cmpeq_epi16(units, _mm_set1_epi16(u'\r')));
    }
    simple = _mm_movemask_epi8(_mm_cmpeq_epi16(bad, _mm_setzero_si128())) == 0xFFFF;
#endif
    constexpr uint64_t lanes = 0x0001000100010001;
    uint64_t high = 0;  // bit 7 or 8 of a lane set: a unit at U+0300 or above
    uint64_t cr = 0;    // bit 15 of a lane set: a CR
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t units = 0;
        std::memcpy(&units, text.data() + i, sizeof units);
        high |= ((units >> 8) & (0xFF * lanes)) + 0x7D * lanes;  // ≥ 0x80 exactly when the high byte is ≥ 3
        const uint64_t x = units ^ (u'\r' * lanes);
        cr |= (x - lanes) & ~x & (0x8000 * lanes);  // marks a lane that is zero
    }
    simple &= (high & (0x0180 * lanes)) == 0 && cr == 0;
    for (; i < text.size(); ++i) simple &= text[i] < 0x300 && text[i] != u'\r';
    return simple;
}

}  // namespace EditorCore::Graphemes
