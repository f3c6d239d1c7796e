/*
 * Walks UTF-16 text by grapheme cluster, asking the core for one boundary at a time, and trims
 * white space from both ends one code point at a time. Offsets are UTF-16 units throughout. Line
 * breaks do not count as spaces here, so trimming stops at them.
 */
#include "quickpanel/TextBoundaries.h"

#include <EditorCore/Graphemes.h>
#include <EditorCore/TextLines.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "source/QtText.h"

namespace TextBoundaries {
namespace {

// Vertical tab and form feed count as line breaks in addition to the core's terminators. The range
// check keeps the cast from cutting U+1000A down to 0x000A.
bool isLineBreak(char32_t c) {
    return c == 0x0B || c == 0x0C || (c <= 0xFFFF && EditorCore::TextLines::isTerminator(char16_t(c)));
}

bool isSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) && !isLineBreak(c); }

}  // namespace

qsizetype firstCharacterLength(QStringView text) {
    return text.isEmpty() ? 0 : qsizetype(EditorCore::Graphemes::nextBoundary(QtText::view(text), 0));
}

int64_t charactersBefore(std::u16string_view text, int64_t offset, int count) {
    for (; count > 0 && offset > 0; --count) offset = EditorCore::Graphemes::previousBoundary(text, offset);
    return offset;
}

int64_t charactersAfter(std::u16string_view text, int64_t offset, int count) {
    const auto size = int64_t(text.size());
    for (; count > 0 && offset < size; --count) offset = EditorCore::Graphemes::nextBoundary(text, offset);
    return offset;
}

// For "  a " with the range 0 to 4, `start` moves to 2 and `end` to 3. If everything is space,
// `start` reaches `end` and the second loop does nothing.
void trimSpaces(std::u16string_view text, int64_t& start, int64_t& end) {
    while (start < end) {
        UChar32 c = 0;
        int32_t next = static_cast<int32_t>(start);
        U16_NEXT(text.data(), next, static_cast<int32_t>(end), c);
        if (!isSpace(static_cast<char32_t>(c))) break;
        start = next;
    }
    while (end > start) {
        UChar32 c = 0;
        int32_t previous = static_cast<int32_t>(end);
        U16_PREV(text.data(), static_cast<int32_t>(start), previous, c);
        if (!isSpace(static_cast<char32_t>(c))) break;
        end = previous;
    }
}

QString trimmedOfSpaces(QStringView text) {
    const std::u16string_view units = QtText::view(text);
    int64_t start = 0;
    int64_t end = int64_t(units.size());
    trimSpaces(units, start, end);
    return text.mid(start, end - start).toString();
}

}  // namespace TextBoundaries
