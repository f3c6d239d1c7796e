#include "quickpanel/TextBoundaries.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <memory>

namespace TextBoundaries {
namespace {

struct BreakIteratorDeleter {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorDeleter>;

// One character iterator per thread, pointed at each text in turn.
UBreakIterator* characters(std::u16string_view text) {
    thread_local BreakIterator iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        BreakIterator made(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        if (U_FAILURE(status)) qFatal("No character break iterator: %s", u_errorName(status));
        return made;
    }();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator.get(), text.data(), static_cast<int32_t>(text.size()), &status);
    return iterator.get();
}

// Below U+0300 only CR LF joins two units into one character.
bool isSimple(char16_t unit) { return unit < 0x300 && unit != u'\r' && unit != u'\n'; }

bool isLineBreak(char32_t c) {
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) && !isLineBreak(c); }

}  // namespace

qsizetype firstCharacterLength(QStringView text) {
    if (text.isEmpty()) return 0;
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    return charactersAfter(units, 0, 1);
}

int64_t charactersBefore(std::u16string_view text, int64_t offset, int count) {
    // Plain text, the usual case, needs no segmentation.
    int64_t at = offset;
    while (count > 0 && at > 0 && isSimple(text[size_t(at - 1)]) && (at < 2 || isSimple(text[size_t(at - 2)]))) {
        --at;
        --count;
    }
    if (count == 0 || at == 0) return at;
    UBreakIterator* iterator = characters(text);
    for (; count > 0 && at > 0; --count) at = ubrk_preceding(iterator, static_cast<int32_t>(at));
    return at < 0 ? 0 : at;
}

int64_t charactersAfter(std::u16string_view text, int64_t offset, int count) {
    const auto size = int64_t(text.size());
    int64_t at = offset;
    while (count > 0 && at + 1 < size && isSimple(text[size_t(at)]) && isSimple(text[size_t(at + 1)])) {
        ++at;
        --count;
    }
    if (count == 0 || at >= size) return std::min(at, size);
    UBreakIterator* iterator = characters(text);
    for (; count > 0 && at < size; --count) {
        const int32_t next = ubrk_following(iterator, static_cast<int32_t>(at));
        at = next == UBRK_DONE ? size : next;
    }
    return at;
}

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
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    int64_t start = 0;
    int64_t end = int64_t(units.size());
    trimSpaces(units, start, end);
    return text.mid(start, end - start).toString();
}

}  // namespace TextBoundaries
