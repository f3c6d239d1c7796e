#include "Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <cstdlib>
#include <memory>

namespace EditorCore::Graphemes {
namespace {

// Character break rules do not depend on the locale; each thread segments with its own clone.
icu::BreakIterator& iterator() {
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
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

}  // namespace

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
