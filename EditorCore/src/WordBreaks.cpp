/*
 * Loads ICU's root-locale word rules once, on first use, and keeps one clone per thread. Callers
 * on the same thread share that iterator, so a nested walk moves the outer one's position.
 */
#include "WordBreaks.h"

#include <unicode/locid.h>

#include <cstdlib>
#include <memory>

namespace EditorCore {

icu::BreakIterator& wordBreaks() {
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) std::abort();  // ICU data is missing: no word can be found
        return made;
    }();
    thread_local const std::unique_ptr<icu::BreakIterator> local(prototype->clone());
    return *local;
}

}  // namespace EditorCore
