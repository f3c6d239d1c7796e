#include <EditorCore/Graphemes.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <cstdlib>
#include <memory>

#include "Bounds.h"
#include "SingleUnits.h"

namespace EditorCore::Graphemes {
namespace {

// Character break rules do not depend on the locale; each thread segments with its own clone.
icu::BreakIterator& iterator() {
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) std::abort();  // ICU data is missing: nothing can be counted
        return made;
    }();
    thread_local const std::unique_ptr<icu::BreakIterator> local(prototype->clone());
    return *local;
}

// Calls `boundary` with the end of every character, in order.
template <typename Boundary>
void segment(TextView text, Boundary boundary) {
    UErrorCode status = U_ZERO_ERROR;
    UText aliased = UTEXT_INITIALIZER;
    utext_openUChars(&aliased, text.data(), static_cast<int64_t>(text.size()), &status);
    icu::BreakIterator& characters = iterator();
    characters.setText(&aliased, status);
    if (U_FAILURE(status)) {  // cannot happen for an in-memory text; count units rather than fail
        for (size_t i = 1; i <= text.size(); ++i) boundary(static_cast<int32_t>(i));
    } else {
        characters.first();
        for (int32_t end = characters.next(); end != icu::BreakIterator::DONE; end = characters.next()) boundary(end);
    }
    utext_close(&aliased);
}

// Below U+0300 only CR LF joins two units (everything that extends or precedes a character lies above), so
// between two such units the answer needs no segmentation: most carets in most texts stand there.
bool low(TextView text, int64_t at) { return text[static_cast<size_t>(at)] < 0x300; }

bool crLf(TextView text, int64_t at) {
    return text[static_cast<size_t>(at)] == u'\r' && text[static_cast<size_t>(at) + 1] == u'\n';
}

// The offset of the character boundary `ask` finds from `offset` (one of the iterator's random-access calls), or
// `fallback` for a text too long for ICU's 32-bit offsets, where surrogate pairs and CR LF still hold together.
template <typename Ask, typename Fallback>
int64_t randomAccess(TextView text, Ask ask, Fallback fallback) {
    if (!Bounds::icuSized(text)) return fallback();
    UErrorCode status = U_ZERO_ERROR;
    UText aliased = UTEXT_INITIALIZER;
    utext_openUChars(&aliased, text.data(), static_cast<int64_t>(text.size()), &status);
    icu::BreakIterator& characters = iterator();
    characters.setText(&aliased, status);
    const int64_t found = U_SUCCESS(status) ? ask(characters) : fallback();
    utext_close(&aliased);
    return found;
}

bool splitsSurrogatePair(TextView text, int64_t at) {
    return at > 0 && at < static_cast<int64_t>(text.size()) && U16_IS_LEAD(text[static_cast<size_t>(at) - 1]) &&
           U16_IS_TRAIL(text[static_cast<size_t>(at)]);
}

bool joinsUnits(TextView text, int64_t at) {
    const char16_t before = text[static_cast<size_t>(at) - 1];
    const char16_t after = text[static_cast<size_t>(at)];
    return (before == u'\r' && after == u'\n') || (U16_IS_LEAD(before) && U16_IS_TRAIL(after));
}

}  // namespace

bool isBoundary(TextView text, int64_t offset) {
    const auto size = static_cast<int64_t>(text.size());
    offset = Bounds::clamped(text, offset);
    if (offset == 0 || offset == size) return true;
    if (low(text, offset - 1) && low(text, offset)) return !crLf(text, offset - 1);
    return randomAccess(
               text, [offset](icu::BreakIterator& i) -> int64_t { return i.isBoundary(static_cast<int32_t>(offset)); },
               [&] { return static_cast<int64_t>(!joinsUnits(text, offset)); }) != 0;
}

int64_t nextBoundary(TextView text, int64_t offset) {
    const auto size = static_cast<int64_t>(text.size());
    offset = Bounds::clamped(text, offset);
    if (offset >= size - 1) return size;
    if (low(text, offset) && low(text, offset + 1) && !crLf(text, offset)) return offset + 1;
    return randomAccess(
        text, [offset](icu::BreakIterator& i) -> int64_t { return i.following(static_cast<int32_t>(offset)); },
        [&] { return joinsUnits(text, offset + 1) ? offset + 2 : offset + 1; });
}

int64_t previousBoundary(TextView text, int64_t offset) {
    offset = Bounds::clamped(text, offset);
    if (offset <= 1) return 0;
    if (low(text, offset - 2) && low(text, offset - 1) && !crLf(text, offset - 2)) return offset - 1;
    // ICU moves an offset inside a surrogate pair back to the pair's start and answers for that offset, which
    // would skip a boundary at the start of the pair.
    if (splitsSurrogatePair(text, offset))
        return isBoundary(text, offset - 1) ? offset - 1 : previousBoundary(text, offset - 1);
    return randomAccess(
        text, [offset](icu::BreakIterator& i) -> int64_t { return i.preceding(static_cast<int32_t>(offset)); },
        [&] { return joinsUnits(text, offset - 1) ? offset - 2 : offset - 1; });
}

TextRange cluster(TextView text, int64_t offset) {
    offset = Bounds::clamped(text, offset);
    const auto size = static_cast<int64_t>(text.size());
    if (offset == size) return {offset, 0};
    // Most carets stand among units that need no segmentation on either side.
    if ((offset == 0 || (low(text, offset - 1) && low(text, offset) && !crLf(text, offset - 1))) &&
        (offset + 1 == size || (low(text, offset) && low(text, offset + 1) && !crLf(text, offset))))
        return {offset, 1};
    const int64_t start = isBoundary(text, offset) ? offset : previousBoundary(text, offset);
    return {start, nextBoundary(text, offset) - start};
}

std::vector<int32_t> boundaries(TextView text) {
    std::vector<int32_t> result{0};
    if (text.empty()) return result;
    if (singleUnits(text)) {
        result.resize(text.size() + 1);
        for (size_t i = 0; i <= text.size(); ++i) result[i] = static_cast<int32_t>(i);
        return result;
    }
    segment(text, [&result](int32_t end) { result.push_back(end); });
    return result;
}

// Counts without collecting the boundaries: the statistics of a large document need no list of them.
size_t count(TextView text) {
    if (singleUnits(text)) return text.size();
    size_t characters = 0;
    segment(text, [&characters](int32_t) { ++characters; });
    return characters;
}

}  // namespace EditorCore::Graphemes
