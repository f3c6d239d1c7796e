/*
 * Finds where lines begin and end, treating CR LF as one terminator. Offsets and ranges are
 * clamped to the text first, except in the terminator test, which answers 0 outside it. A line's
 * range includes its terminator, while its contents end before it.
 */
#include <EditorCore/TextLines.h>

#include "Bounds.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace EditorCore::TextLines {

int64_t terminatorLength(TextView text, int64_t at) {
    const auto size = static_cast<int64_t>(text.size());
    if (at < 0 || at >= size || !isTerminator(text[at])) return 0;
    return text[at] == u'\r' && at + 1 < size && text[at + 1] == u'\n' ? 2 : 1;
}

// An offset between CR and LF belongs to the line they end: in "a\r\nb", offset 2 gives 0, whereas
// offset 3 gives 3.
int64_t lineStart(TextView text, int64_t offset) {
    offset = Bounds::clamped(text, offset);
    int64_t i = offset;
    while (i > 0) {
        const char16_t c = text[i - 1];
        if (isTerminator(c)) {
            // A CR directly before the LF at `offset` is the same terminator: keep going.
            const bool insideCrLf =
                c == u'\r' && i == offset && i < static_cast<int64_t>(text.size()) && text[i] == u'\n';
            if (!insideCrLf) break;
        }
        --i;
    }
    return i;
}

int64_t contentsEnd(TextView text, int64_t start) {
    const auto size = static_cast<int64_t>(text.size());
    int64_t i = Bounds::clamped(text, start);
#if defined(__SSE2__)
    // Lines are long and terminators rare: look at eight units at a time for any of the five.
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i nel = _mm_set1_epi16(static_cast<int16_t>(0x0085));
    const __m128i separators = _mm_set1_epi16(static_cast<int16_t>(0x2028));  // U+2028 and U+2029
    // Clearing the lowest bit turns U+2029 into U+2028, so one comparison finds both.
    const __m128i lastBit = _mm_set1_epi16(static_cast<int16_t>(0xFFFE));
    // The bound keeps each load inside the text; the units left over go to the plain loop below.
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, lf), _mm_cmpeq_epi16(units, cr)),
            _mm_or_si128(_mm_cmpeq_epi16(units, nel), _mm_cmpeq_epi16(_mm_and_si128(units, lastBit), separators)));
        if (const int mask = _mm_movemask_epi8(found); mask != 0) {
            // The mask has two bits per unit: a first match in the third unit gives 4 trailing
            // zeros, hence index 2.
            return i + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        }
    }
#endif
    while (i < size && !isTerminator(text[i])) ++i;
    return i;
}

int64_t lineEnd(TextView text, int64_t start) {
    const int64_t end = contentsEnd(text, start);
    return end + terminatorLength(text, end);
}

TextRange lineRange(TextView text, TextRange given) {
    const TextRange range = Bounds::clamped(text, given);
    const auto size = static_cast<int64_t>(text.size());
    const int64_t start = lineStart(text, range.location);
    // The line that holds the last unit of the range, or the caret's own line.
    const int64_t last = range.length > 0 ? range.end() - 1 : range.location;
    // Only a caret at the very end gets here; after a final terminator its line is empty.
    if (last >= size) return {start, size - start};
    const int64_t end = lineEnd(text, lineStart(text, last));
    return {start, end - start};
}

// Strips at most one terminator from the range's end. A CR before the LF is dropped with it only
// if it lies in the range: "ab\r\n" as {0, 4} gives 2.
int64_t contentsEnd(TextView text, TextRange given) {
    const TextRange lines = Bounds::clamped(text, given);
    const int64_t end = lines.end();
    if (end <= lines.location) return end;
    const char16_t c = text[end - 1];
    if (!isTerminator(c)) return end;
    if (c == u'\n' && end - 2 >= lines.location && text[end - 2] == u'\r') return end - 2;
    return end - 1;
}

}  // namespace EditorCore::TextLines
