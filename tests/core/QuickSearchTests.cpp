/*
 * Pins down how quick search scores a query against a candidate, normalizes text, splits a line
 * number off a file name and reads typed shortcuts. Most tests walk a table of inputs and exact
 * results, so a change to one rule shows up as a few named or printed rows. Scoring does not
 * normalize its arguments: "Read" does not match "readme.md", and callers have to normalize both
 * sides first. The last test feeds broken and unusual Unicode to the same functions.
 */
#include <EditorCore/QuickSearch.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace EditorCore;
using QuickSearch::FileAndLine;

namespace {

// `expected` keeps "no match" (nullopt) apart from a score of 0, which is a real match and the
// result of an empty query. `name` is printed when the row fails.
struct ScoreCase {
    const char* name;
    Text query;
    Text candidate;
    std::optional<int64_t> expected;
};

Text repeated(char16_t unit, size_t count) { return Text(count, unit); }

// With n letters this gives n - 1 gaps of one character. For the 23 letters in the table, 20 for
// each word start less 1 for each gap already makes 22 * 19 = 418, enough to reach the cap of 400.
Text dashed(TextView letters) {  // "a-b-c…": every letter after a non-letter, one apart
    Text result;
    for (const char16_t letter : letters) {
        if (!result.empty()) result += u'-';
        result += letter;
    }
    return result;
}

}  // namespace

TEST(QuickSearchScore, FollowsTheScoringTable) {
    // An occurrence scores 1000 at the start, 750 at a word start and 600 inside a word, the last
    // two less the characters before it: "docs/readme.md" has 5, so 745, and "thread" has 2, so
    // 598. A digit before the match still leaves a word start, but a letter of any script does
    // not. Characters are what a reader sees, not UTF-16 units: the flag and slash before "read"
    // are five units but two characters, so 748.
    const std::vector<ScoreCase> cases = {
        {"empty query matches everything", u"", u"readme.md", 0},
        {"white space alone matches everything", u"   ", u"readme.md", 0},
        {"equal texts", u"readme.md", u"readme.md", 10000},
        {"occurrence at the start", u"read", u"readme.md", 1000},
        {"occurrence at a word start", u"read", u"docs/readme.md", 745},
        {"occurrence inside a word", u"read", u"thread", 598},
        {"characters before an occurrence count at most 150", u"x", repeated(u'a', 200) + u"-x", 750 - 150},
        {"fuzzy", u"rdm", u"readme.md", 48},
        {"fuzzy gaps cost at most 24", u"ax", u"a" + repeated(u'b', 30) + u"x", 35 - 24},
        {"fuzzy total is capped at 400", u"abcdefghijklmnopqrstuvw", dashed(u"abcdefghijklmnopqrstuvw"), 400},
        {"fuzzy characters must come in order", u"mr", u"readme", std::nullopt},
        {"a token that does not match fails the query", u"ab zz", u"abc", std::nullopt},
        {"tokens add up", u"read md", u"readme.md", 1000 + 743},
        {"comparison is exact", u"Read", u"readme.md", std::nullopt},
        {"a non-ASCII letter before the occurrence", u"read", u"éread", 599},
        {"a Hangul letter before the occurrence", u"read", u"한read", 599},
        {"a digit before the occurrence", u"read", u"1read", 749},
        {"an emoji counts as one character", u"read", u"👍/read", 748},
        {"a base and its combining mark count as one character", u"read", u"e\u0301/read", 748},
        {"a flag counts as one character", u"read", u"🇰🇷/read", 748},
        {"part of a character does not match", u"e", u"e\u0301", std::nullopt},
        {"a whole character matches", u"e\u0301", u"ae\u0301", 599},
        {"fuzzy gaps count characters", u"ab", u"a👍👍b", 35 - 2 + 20},
        {"ideographic space separates tokens", u"read\u3000md", u"readme.md", 1743},
        {"CR LF counts as one character", u"read", u"\r\n/read", 748},
        {"a combining mark far into the text", u"g", u"abcdefg\u0301", std::nullopt},
        {"a late match in a long text", u"q", u"abcdefghijklmnop-q", 750 - 17},
        {"a later occurrence of the first character", u"ab", u"a-a-ab", 750 - 4},
    };
    for (const ScoreCase& c : cases) EXPECT_EQ(QuickSearch::score(c.query, c.candidate), c.expected) << c.name;
}

// Texts of single-unit characters take a faster path; a trailing CR sends the same text down the
// general one without changing any score, so the two must agree.
TEST(QuickSearchScore, FastPathAgreesWithTheGeneralOne) {
    // Few different letters, with a and b doubled, make matches frequent; the separators create
    // word starts, and the capital must not match its small letter.
    const Text alphabet = u"abcab-/. A";
    // A fixed start value makes each run test the same texts, so a failure can be repeated. The
    // multiplication wraps at 32 bits, which is well defined for unsigned numbers, and the shift
    // drops the low bits, which repeat soonest in such a generator.
    uint32_t state = 12345;
    const auto next = [&](uint32_t bound) {
        state = state * 1664525 + 1013904223;
        return (state >> 8) % bound;
    };
    const auto random = [&](uint32_t longest) {
        Text text(next(longest + 1), u' ');
        for (char16_t& unit : text) unit = alphabet[next(static_cast<uint32_t>(alphabet.size()))];
        return text;
    };
    for (int i = 0; i < 5000; ++i) {
        const Text query = random(5);
        const Text candidate = random(40);
        if (query == candidate) continue;  // scores 10000 only without the CR
        // The CR comes after the whole candidate and no query contains one, so it neither matches
        // nor adds to the characters counted before a match.
        EXPECT_EQ(QuickSearch::score(query, candidate), QuickSearch::score(query, candidate + u"\r"))
            << "query \"" << std::string(query.begin(), query.end()) << "\" candidate \""
            << std::string(candidate.begin(), candidate.end()) << '"';
    }
}

TEST(QuickSearchNormalized, ComposesThenLowerCasesWithoutLocale) {
    EXPECT_EQ(QuickSearch::normalized(u"ReadMe.MD"), u"readme.md");
    // Composing comes first: E and its accent become one É, which is then lowered to a single
    // unit. Lowering alone would leave two units for each letter.
    EXPECT_EQ(QuickSearch::normalized(u"E\u0301TE\u0301"), u"\u00e9t\u00e9");
    EXPECT_EQ(QuickSearch::normalized(u"\u1100\u1161"), u"가");   // conjoining jamo compose
    // The dotted capital turns into i plus a combining dot, so two units become three: normalized
    // text can be longer than its source, and offsets do not carry over.
    EXPECT_EQ(QuickSearch::normalized(u"I\u0130"), u"ii\u0307");  // not Turkish rules, whatever the locale
    EXPECT_EQ(QuickSearch::normalized(u""), u"");
}

TEST(QuickSearchFileAndLine, SplitsAPositiveLineNumberAfterTheLastColon) {
    // If what follows the last colon is no valid line, the query comes back whole, colon included,
    // since it may be part of the name. The number must lie between 1 and the largest int64_t; one
    // too big is refused, not clipped.
    const std::vector<std::pair<Text, FileAndLine>> cases = {
        {u"notes.md:12", {u"notes.md", 12}},
        {u"notes.md:+7", {u"notes.md", 7}},
        {u"a:b:3", {u"a:b", 3}},
        {u":5", {u"", 5}},
        {u"notes.md", {u"notes.md", std::nullopt}},
        {u"notes.md:", {u"notes.md:", std::nullopt}},
        {u"notes.md:0", {u"notes.md:0", std::nullopt}},
        {u"notes.md:-3", {u"notes.md:-3", std::nullopt}},
        {u"notes.md:x", {u"notes.md:x", std::nullopt}},
        {u"notes.md:3x", {u"notes.md:3x", std::nullopt}},
        {u"notes.md:+", {u"notes.md:+", std::nullopt}},
        {u"notes.md:٣", {u"notes.md:٣", std::nullopt}},  // decimal digits are ASCII digits
        {u"notes.md:99999999999999999999", {u"notes.md:99999999999999999999", std::nullopt}},
        {u"notes.md:9223372036854775807", {u"notes.md", INT64_MAX}},
    };
    for (const auto& [query, expected] : cases) EXPECT_EQ(QuickSearch::fileAndLine(query), expected);
}

TEST(QuickSearchShortcut, ParsesChordsInMacWords) {
    // Modifiers come out in the fixed order ⌃⌥⇧⌘ however they were typed, followed by one key in
    // upper case. A chord needs at least one modifier and exactly one key. A hyphen separates
    // words in "Command-Shift-P" but is itself the key in "ctrl+-".
    const std::vector<std::pair<Text, std::optional<Text>>> cases = {
        {u"cmd+shift+p", u"⇧⌘P"},
        {u"shift cmd p", u"⇧⌘P"},
        {u"⌘⇧p", u"⇧⌘P"},
        {u"  Command-Shift-P ", u"⇧⌘P"},
        {u"cmd+opt+ctrl+shift+k", u"⌃⌥⇧⌘K"},
        {u"ctrl-alt-delete", std::nullopt},  // "delete" is not one key character
        {u"p", std::nullopt},
        {u"cmd", std::nullopt},
        {u"cmd+a+b", std::nullopt},
        {u"cmd+plus", u"⌘="},
        {u"ctrl+-", u"⌃-"},
        {u"cmd+minus", u"⌘-"},
        {u"opt+up", u"⌥↑"},
        {u"cmd+return", u"⌘↩"},
        {u"ctrl+slash", u"⌃/"},
        {u"컨트롤+엔터", u"⌃↩"},
        {u"커맨드 시프트 p", u"⇧⌘P"},
        {u"쉬프트+옵션+down", u"⌥⇧↓"},
        {u"super+g", std::nullopt},  // a PC word, not a Mac one
        {u"cmd+e\u0301", u"⌘\u00c9"},
        {u"cmd+👍", u"⌘👍"},
    };
    for (const auto& [query, expected] : cases) EXPECT_EQ(QuickSearch::shortcut(query), expected);
}

TEST(QuickSearchShortcut, ReadsPcKeyNamesInTheirRoles) {
    // With PC names, ctrl gives ⌘, alt gives ⌥, and super, meta and win give ⌃, while cmd and
    // option still work as before. The order of the symbols is the same as for Mac words.
    const std::vector<std::pair<Text, std::optional<Text>>> cases = {
        {u"ctrl+shift+p", u"⇧⌘P"},  // Ctrl plays the Command role
        {u"control+alt+down", u"⌥⌘↓"}, {u"super+g", u"⌃G"}, {u"meta+/", u"⌃/"},
        {u"win+slash", u"⌃/"},         {u"cmd+s", u"⌘S"},   {u"option+up", u"⌥↑"},
        {u"컨트롤+엔터", u"⌃↩"},  // the Korean words keep their meaning
        {u"super", std::nullopt},
    };
    for (const auto& [query, expected] : cases) EXPECT_EQ(QuickSearch::shortcut(query, KeyNames::pc), expected);
}

TEST(QuickSearch, SurvivesAnyUnicode) {
    // Holds lone halves of surrogate pairs, marks without a base, an odd number of flag letters
    // and a NUL. The lone units are built with a count: a literal holding only a NUL would be read
    // as an empty text.
    const std::vector<Text> inputs = {
        Text(1, u'\xd800'),
        Text(1, u'\xdc00') + u"a",
        u"a" + Text(1, u'\xd83d'),
        u"\u0301\u0301\u0301",
        u"👨‍👩‍👧‍👦 family",
        u"🇰🇷🇯",
        u"\r\n\r",
        u"cmd+" + Text(1, u'\xdfff'),
        u"::::",
        Text(1, u'\0'),
        u"\u3000 \u00a0 ",
    };
    for (const Text& a : inputs) {
        const Text normal = QuickSearch::normalized(a);
        (void)QuickSearch::fileAndLine(a);
        (void)QuickSearch::shortcut(a);
        (void)QuickSearch::shortcut(a, KeyNames::pc);
        // Each input meets each other one and itself, as query and as candidate, raw and
        // normalized. The results are dropped, because here it only matters that the calls return.
        for (const Text& b : inputs) {
            (void)QuickSearch::score(a, b);
            (void)QuickSearch::score(normal, QuickSearch::normalized(b));
        }
    }
    // A lone half counts as one character and can be matched: one letter stands before it, so 600
    // - 1. As a shortcut key it passes through unchanged.
    EXPECT_EQ(QuickSearch::score(Text(1, u'\xd800'), u"a" + Text(1, u'\xd800')), 599);
    EXPECT_EQ(QuickSearch::shortcut(u"cmd+" + Text(1, u'\xdfff')), u"⌘" + Text(1, u'\xdfff'));
}
