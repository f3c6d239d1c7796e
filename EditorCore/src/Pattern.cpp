/*
 * Wraps ICU regular expressions for UTF-16 views. The compiled pattern does not change after
 * construction, while matching state lives in a matcher made anew for each call, which is what
 * lets threads share one Pattern. A pattern that fails to compile aborts, but an error while
 * matching reads as no match or leaves the subject as it was.
 */
#include "Pattern.h"

#include <cstdio>
#include <cstdlib>

namespace EditorCore {

Pattern::Pattern(TextView source) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    compiled_.reset(icu::RegexPattern::compile(aliasing(source), 0, parseError, status));
    if (U_FAILURE(status) || !compiled_) {
        std::fprintf(stderr, "EditorCore: a built-in pattern does not compile (%s at offset %d)\n", u_errorName(status),
                     parseError.offset);
        std::abort();
    }
}

std::unique_ptr<icu::RegexMatcher> Pattern::matcher(TextView subject) const {
    UErrorCode status = U_ZERO_ERROR;
    // The matcher keeps a pointer to the input string, so alias the caller's text through a UText.
    std::unique_ptr<icu::RegexMatcher> m(compiled_->matcher(status));
    if (U_FAILURE(status) || !m) std::abort();
    // For UTF-16 input, UText positions are code unit offsets, so what start64 and end64 report
    // indexes `subject` directly.
    UText* text = utext_openUChars(nullptr, subject.data(), static_cast<int64_t>(subject.size()), &status);
    m->reset(text);
    utext_close(text);  // the matcher has cloned what it needs
    return m;
}

bool Pattern::matches(TextView subject) const {
    UErrorCode status = U_ZERO_ERROR;
    const bool result = matcher(subject)->matches(status);
    return U_SUCCESS(status) && result;
}

bool Pattern::find(TextView subject) const { return matcher(subject)->find(); }

// The template follows ICU's syntax, where $1 inserts group 1 and a backslash escapes.
Text Pattern::replaceAll(TextView subject, TextView replacementTemplate) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = matcher(subject)->replaceAll(aliasing(replacementTemplate), status);
    return U_SUCCESS(status) ? toText(result) : Text(subject);
}

Text Pattern::replaceFirst(TextView subject, TextView replacementTemplate) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = matcher(subject)->replaceFirst(aliasing(replacementTemplate), status);
    return U_SUCCESS(status) ? toText(result) : Text(subject);
}

}  // namespace EditorCore
