/*
 * Finds the words of a text that are worth spell-checking. Web addresses are located first; then
 * ICU's word segments are walked from the start, and those that begin inside an address, hold a
 * digit or have no letter are dropped. The ranges returned are in text order.
 */
#include <EditorCore/Spelling.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <cstdlib>
#include <memory>

#include "Bounds.h"
#include "Pattern.h"
#include "WordBreaks.h"

namespace EditorCore::Spelling {
namespace {

const Pattern& addressPattern() {
    static const Pattern pattern(u"[A-Za-z][A-Za-z0-9+.-]*://\\S+|www\\.\\S+");
    return pattern;
}

// A letter and no digit: numbers, versions and codes are not spelled.
bool isCheckable(TextView word) {
    // One digit anywhere rejects the word, so "utf8" is out; other signs do no harm, so "don't"
    // passes. U16_NEXT joins surrogate pairs, so letters beyond U+FFFF are recognised too.
    bool letter = false;
    for (int32_t i = 0; i < static_cast<int32_t>(word.size());) {
        UChar32 c = 0;
        U16_NEXT(word.data(), i, static_cast<int32_t>(word.size()), c);
        if (u_isdigit(c)) return false;
        letter = letter || u_isalpha(c);
    }
    return letter;
}

std::vector<TextRange> addresses(TextView text) {
    std::vector<TextRange> found;
    const auto matcher = addressPattern().matcher(text);
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int64_t start = matcher->start64(status);
        const int64_t end = matcher->end64(status);
        if (U_SUCCESS(status)) found.push_back({start, end - start});
    }
    return found;
}

}  // namespace

std::vector<TextRange> words(TextView text) {
    std::vector<TextRange> found;
    if (text.empty() || !Bounds::icuSized(text)) return found;
    const std::vector<TextRange> skipped = addresses(text);
    // Addresses and segments both come in ascending order, so this iterator only moves forward and
    // one pass is enough.
    auto address = skipped.begin();

    UErrorCode status = U_ZERO_ERROR;
    UText aliased = UTEXT_INITIALIZER;
    utext_openUChars(&aliased, text.data(), static_cast<int64_t>(text.size()), &status);
    icu::BreakIterator& iterator = wordBreaks();
    iterator.setText(&aliased, status);
    if (U_SUCCESS(status)) {
        int32_t start = iterator.first();
        for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; start = end, end = iterator.next()) {
            if (iterator.getRuleStatus() < UBRK_WORD_NONE_LIMIT) continue;  // spaces and punctuation
            while (address != skipped.end() && address->end() <= start) ++address;
            if (address != skipped.end() && address->location <= start) continue;
            const TextRange word{start, end - start};
            if (isCheckable(Bounds::slice(text, word))) found.push_back(word);
        }
    }
    utext_close(&aliased);
    return found;
}

}  // namespace EditorCore::Spelling
