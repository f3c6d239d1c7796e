#pragma once

// An ICU regular expression compiled once and shared by every thread. Declare each as a function-local
// `static const Pattern` so that it is compiled on first use; C++ makes that initialisation thread-safe.
// A pattern that does not compile is a programming error and stops the program.

#include <EditorCore/Text.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace EditorCore {

class Pattern {
public:
    explicit Pattern(TextView source);

    // A matcher over `subject`, which must outlive it (the text is aliased, not copied).
    std::unique_ptr<icu::RegexMatcher> matcher(TextView subject) const;

    bool matches(TextView subject) const;  // the whole subject
    bool find(TextView subject) const;     // anywhere in the subject
    Text replaceAll(TextView subject, TextView replacementTemplate) const;
    Text replaceFirst(TextView subject, TextView replacementTemplate) const;

private:
    std::unique_ptr<icu::RegexPattern> compiled_;
};

// Read-only ICU view of a UTF-16 text; no copy is made.
inline icu::UnicodeString aliasing(TextView text) {
    return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

inline Text toText(const icu::UnicodeString& s) { return Text(s.getBuffer(), static_cast<size_t>(s.length())); }

}  // namespace EditorCore
