#include <EditorCore/Conversion.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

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

// Title case of one word: its first character in title-case form (so "ǆ" gives "ǅ" and "ﬁ" gives "Fi"),
// the rest lower-cased in context (a closing Greek sigma becomes "ς"). White space is neither cased nor
// case-ignorable, so no case mapping looks across it and each word can be mapped on its own.
void appendTitled(TextView word, Text& out) {
    const bool ascii = std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x80; });
    if (ascii) {
        out += static_cast<char16_t>(u_toupper(word.front()));
        for (const char16_t c : word.substr(1)) out += static_cast<char16_t>(u_tolower(c));
        return;
    }
    // Full case mapping makes at most three units of one.
    const size_t at = out.size();
    out.resize(at + 3 * word.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = icu::CaseMap::toTitle(
        "", U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT, nullptr, word.data(),
        static_cast<int32_t>(word.size()), out.data() + at, static_cast<int32_t>(3 * word.size()), nullptr, status);
    if (U_FAILURE(status)) {
        out.replace(at, Text::npos, word);  // cannot happen with room for the longest mapping; keep the word
    } else {
        out.resize(at + static_cast<size_t>(length));
    }
}

// Words are the runs between white space (spaces, tabs, line breaks), not the linguistic words of the
// word iterator: "don't" and "e-mail" stay one word each. Every white-space character lies in the basic
// plane, so testing single units is enough.
Text titled(TextView text) {
    Text out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t spaces = i;
        while (i < text.size() && u_isUWhiteSpace(text[i])) ++i;
        out.append(text.substr(spaces, i - spaces));
        const size_t word = i;
        while (i < text.size() && !u_isUWhiteSpace(text[i])) ++i;
        if (i > word) appendTitled(text.substr(word, i - word), out);
    }
    return out;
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
