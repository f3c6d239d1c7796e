#include <EditorCore/Conversion.h>
#include <unicode/locid.h>
#include <unicode/rbbi.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Bounds.h"
#include "Pattern.h"

namespace EditorCore::Conversions {
namespace {

const Pattern& slugSeparatorPattern() {
    static const Pattern pattern(uR"re([^\p{L}\p{N}\p{M}]+)re");
    return pattern;
}

const Pattern& specialCharacterPattern() {
    static const Pattern pattern(uR"re(([\\`*_\[\]{}()#+.!|~>-]))re");
    return pattern;
}

const Pattern& escapedCharacterPattern() {
    static const Pattern pattern(uR"re(\\([\\`*_\[\]{}()#+.!|~>-]))re");
    return pattern;
}

// Words for title case are the runs between white space (spaces, tabs, line breaks), not the linguistic
// words of the standard word iterator: "don't" and "e-mail" stay one word each. Each thread titles with
// its own clone, since an iterator holds the text it walks.
icu::BreakIterator& whiteSpaceRuns() {
    static const std::unique_ptr<icu::RuleBasedBreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        auto made = std::make_unique<icu::RuleBasedBreakIterator>(
            icu::UnicodeString(uR"re($Space = [\p{White_Space}]; $Space+; [^$Space]+;)re"), parseError, status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "EditorCore: the title case rules do not compile (%s)\n", u_errorName(status));
            std::abort();
        }
        return made;
    }();
    thread_local const std::unique_ptr<icu::RuleBasedBreakIterator> local(prototype->clone());
    return *local;
}

// The first character of every run upper-cased (in its title-case form, so "ǆ" gives "ǅ" and "ﬁ" gives
// "Fi"), the rest lower-cased with their context (a closing Greek sigma becomes "ς").
Text titled(TextView text) {
    icu::UnicodeString s(text.data(), static_cast<int32_t>(text.size()));
    s.toTitle(&whiteSpaceRuns(), icu::Locale::getRoot(), U_TITLECASE_NO_BREAK_ADJUSTMENT);
    return toText(s);
}

Text slug(TextView text) {
    icu::UnicodeString lowered(text.data(), static_cast<int32_t>(text.size()));
    lowered.toLower(icu::Locale::getRoot());
    const Text separated = slugSeparatorPattern().replaceAll(toText(lowered), u"-");
    const size_t first = separated.find_first_not_of(u'-');
    if (first == Text::npos) return {};
    return separated.substr(first, separated.find_last_not_of(u'-') - first + 1);
}

}  // namespace

Text transform(TextView text, Conversion conversion) {
    if (text.empty() || !Bounds::icuSized(text)) return Text(text);
    switch (conversion) {
        case Conversion::upper:
            return toText(
                icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUpper(icu::Locale::getRoot()));
        case Conversion::lower:
            return toText(
                icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toLower(icu::Locale::getRoot()));
        case Conversion::title:
            return titled(text);
        case Conversion::slug:
            return slug(text);
        case Conversion::escape:
            return specialCharacterPattern().replaceAll(text, uR"re(\\$1)re");
        case Conversion::unescape:
            return escapedCharacterPattern().replaceAll(text, u"$1");
    }
    return Text(text);
}

std::vector<TextEdit> convert(TextView text, const std::vector<TextRange>& editingRanges, Conversion conversion) {
    std::vector<TextEdit> edits;
    edits.reserve(editingRanges.size());
    bool changed = false;
    for (const TextRange range : editingRanges) {
        if (!Bounds::contains(text, range)) return {};
        const TextView original = Bounds::slice(text, range);
        Text converted = transform(original, conversion);
        changed = changed || converted != original;
        edits.emplace_back(range, std::move(converted));
    }
    if (!changed) return {};
    return edits;
}

}  // namespace EditorCore::Conversions
