/*
 * Prepares text for quick search: it folds text to one form for comparison, hands scoring to
 * FuzzyScore and splits a line number off a query. Plain ASCII takes a short path without ICU.
 */
#include <EditorCore/QuickSearch.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>

#include "FuzzyScore.h"
#include "Pattern.h"

namespace EditorCore::QuickSearch {
namespace {

bool isAscii(TextView s) {
    // ORing all units leaves a value below 0x80 exactly when each unit is below it; empty text
    // counts as ASCII.
    char16_t any = 0;
    for (const char16_t unit : s) any |= unit;
    return any < 0x80;
}

}  // namespace

Text normalized(TextView s) {
    if (isAscii(s)) {
        Text result(s);
        for (char16_t& unit : result)
            if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString text = U_SUCCESS(status) ? nfc->normalize(aliasing(s), status) : icu::UnicodeString();
    if (U_FAILURE(status)) text = icu::UnicodeString(aliasing(s));  // ICU data missing: lower-case as given
    // The root locale keeps the result the same under any user language; Turkish rules, for one,
    // lower-case "I" differently.
    text.toLower(icu::Locale::getRoot());
    return toText(text);
}

std::optional<int64_t> score(TextView query, TextView candidate) {
    return FuzzyScore::score(FuzzyScore::Query(query), candidate);
}

// Only the last colon counts: "a:b:12" gives "a:b" and 12, "a:+7" gives 7. Without a usable
// number, as in "a:", "a:x", "a:0" or "a:-3", the whole query comes back with no line.
FileAndLine fileAndLine(TextView query) {
    const size_t colon = query.rfind(u':');
    if (colon == TextView::npos) return {Text(query), std::nullopt};
    TextView number = query.substr(colon + 1);
    bool negative = false;
    if (!number.empty() && (number.front() == u'+' || number.front() == u'-')) {
        negative = number.front() == u'-';
        number.remove_prefix(1);
    }
    if (number.empty()) return {Text(query), std::nullopt};
    int64_t value = 0;
    for (const char16_t digit : number) {
        if (digit < u'0' || digit > u'9') return {Text(query), std::nullopt};
        // Tested before multiplying, because signed overflow is undefined.
        if (value > (INT64_MAX - (digit - u'0')) / 10) return {Text(query), std::nullopt};  // does not fit
        value = value * 10 + (digit - u'0');
    }
    if (negative || value == 0) return {Text(query), std::nullopt};
    return {Text(query.substr(0, colon)), value};
}

}  // namespace EditorCore::QuickSearch
