/*
 * Tests Conversions at two levels: transform maps one string, and convert builds the edits that
 * replace the selected ranges of a text. The convert cases are written in the SelectionMarkup
 * notation, parsed into text and selections, converted, applied and rendered back, so the new text
 * and the new selections are checked in one comparison. One test changes the process-wide ICU
 * default locale and must put it back.
 */
#include <EditorCore/Conversion.h>
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "SelectionMarkup.h"

using namespace EditorCore;

namespace {

// One string before and after a conversion; the name is printed when they differ.
struct TransformCase {
    const char* name;
    Conversion conversion;
    Text before;
    Text after;
};

// A run of dropped characters gives one hyphen in a slug and none at the ends, so the comma and
// space in "Hello, World!" become a single hyphen. Title case raises the first character of a word
// and lowers the rest, where a surrogate pair counts as one character: of two capital Deseret
// letters the first stays and the second is lowered.
TEST(ConversionTransform, ConvertsOneString) {
    // clang-format off
    const TransformCase cases[] = {
        {"upper case is the full mapping", Conversion::upper, u"straße ǆ", u"STRASSE Ǆ"},
        {"upper case reaches beyond the basic plane", Conversion::upper, u"\U00010428", u"\U00010400"},
        {"lower case knows the closing sigma", Conversion::lower, u"ΟΔΟΣ ΟΔΟΣ", u"οδος οδος"},
        {"title case by spaces, tabs and line breaks", Conversion::title, u"hello wORLD\tfoo\nbar\r\nbaz", u"Hello World\tFoo\nBar\r\nBaz"},
        {"title case keeps apostrophes and hyphens inside a word", Conversion::title, u"don't e-mail", u"Don't E-mail"},
        {"title case upper-cases the first character even if it is punctuation", Conversion::title, u"(quoted) word", u"(quoted) Word"},
        {"title case of a letter outside the basic plane", Conversion::title, u"\U00010400\U00010400 x", u"\U00010400\U00010428 X"},
        {"title case of a decomposed first letter", Conversion::title, u"e\u0301COLE", u"E\u0301cole"},
        {"title case uses the title form of a digraph", Conversion::title, u"ǆUNGLA", u"ǅungla"},
        {"title case after no-break and ideographic spaces", Conversion::title, u"a\u00A0b\u3000c", u"A\u00A0B\u3000C"},
        {"slug drops punctuation and symbols", Conversion::slug, u"Hello, World! — 42", u"hello-world-42"},
        {"slug keeps letters with diacritics", Conversion::slug, u"--Ünïcode  Tëxt--", u"ünïcode-tëxt"},
        {"slug keeps combining marks", Conversion::slug, u"Cafe\u0301 Noir", u"cafe\u0301-noir"},
        {"slug of punctuation alone is empty", Conversion::slug, u"!?—", u""},
        {"escape every special character", Conversion::escape, u"a*b_[c]", u"a\\*b\\_\\[c\\]"},
        {"escape the whole set", Conversion::escape, u"\\`*_[]{}()#+.!|~>-", u"\\\\\\`\\*\\_\\[\\]\\{\\}\\(\\)\\#\\+\\.\\!\\|\\~\\>\\-"},
        {"escape leaves other characters", Conversion::escape, u"a$b&c<d", u"a$b&c<d"},
        {"unescape removes the backslash before special characters", Conversion::unescape, u"a\\*b\\_\\[c\\]", u"a*b_[c]"},
        {"unescape keeps a backslash before anything else", Conversion::unescape, u"\\a \\\\* \\", u"\\a \\* \\"},
        {"a lone surrogate passes through the case mapping", Conversion::upper, u"a\xD800z", u"A\xD800Z"},
        {"a lone surrogate separates slug words", Conversion::slug, u"a\xDC00z", u"a-z"},
        {"the empty string stays empty", Conversion::title, u"", u""},
    };
    // clang-format on
    for (const TransformCase& c : cases) {
        // Both sides take the same way to UTF-8, so a mismatch is reported as ordinary narrow
        // strings.
        EXPECT_EQ(SelectionMarkup::utf8(Conversions::transform(c.before, c.conversion)), SelectionMarkup::utf8(c.after))
            << c.name;
    }
}

// Only this direction is lossless. Unescaping keeps the backslash in \a, and escaping that again
// would double it.
TEST(ConversionTransform, EscapeAndUnescapeRoundTrip) {
    // The list holds pointers to literals of different lengths; the loop variable makes a Text of
    // each.
    for (const Text text : {u"a*b_[c]", u"\\`*_[]{}()#+.!|~>-", u"plain", u"a\\b"}) {
        EXPECT_EQ(Conversions::transform(Conversions::transform(text, Conversion::escape), Conversion::unescape), text);
    }
}

// The user's language must not change case mapping: a Turkish default locale still maps i to I.
TEST(ConversionTransform, IgnoresTheDefaultLocale) {
    // The default locale belongs to the whole process, so it is saved here and restored at the end
    // for the tests that follow.
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Turkish rules would give a dotted capital for i and a dotless small letter for I. The checks
    // are EXPECT, not ASSERT, so a failure still reaches the line that restores the locale.
    EXPECT_EQ(Conversions::transform(u"istanbul", Conversion::upper), u"ISTANBUL");
    EXPECT_EQ(Conversions::transform(u"ISTANBUL", Conversion::lower), u"istanbul");
    EXPECT_EQ(Conversions::transform(u"istanbul ilık", Conversion::title), u"Istanbul Ilık");
    icu::Locale::setDefault(previous, status);
}

// Converts the marked selections and renders the result; "(nothing)" when there is no edit.
std::string convert(std::string_view before, Conversion conversion) {
    const SelectionMarkup::Marked marked = SelectionMarkup::parse(before);
    const std::vector<TextEdit> edits = Conversions::convert(marked.text, marked.selections, conversion);
    // Empty edits stand both for unchanged results and for refused ranges, so the text cannot tell
    // the two apart.
    if (edits.empty()) return "(nothing)";
    const auto after = SelectionMarkup::apply(marked.text, edits);
    return after ? SelectionMarkup::render(*after) : "(invalid)";
}

// Before and after are marked-up texts: « and » enclose a selected range, and | is a caret.
struct ConvertCase {
    const char* name;
    Conversion conversion;
    const char* before;
    const char* after;
};

// When one range differs, the ranges that stay the same remain selected as well. Later text moves
// with the change in length: «straße» grows from 6 to 7 units and its selection grows with it.
TEST(ConversionConvert, ReplacesEveryRangeAndSelectsTheResult) {
    // clang-format off
    const ConvertCase cases[] = {
        {"every range is converted", Conversion::upper, "«foo» and «bar»", "«FOO» and «BAR»"},
        {"the selection follows a longer result", Conversion::upper, "«straße» x", "«STRASSE» x"},
        {"an unchanged range is part of the one step", Conversion::upper, "«FOO» and «bar»", "«FOO» and «BAR»"},
        {"the selection follows a shorter result", Conversion::slug, "x «Hello, World!» y", "x «hello-world» y"},
        {"no result differs: no edit, no undo step", Conversion::upper, "«FOO» and «BAR»", "(nothing)"},
        {"carets convert nothing", Conversion::upper, "fo|o b|ar", "(nothing)"},
    };
    // clang-format on
    for (const ConvertCase& c : cases) EXPECT_EQ(convert(c.before, c.conversion), c.after) << c.name;
}

// The first range is valid and would turn a into A, so an empty result shows that one bad range
// refuses the whole call. With three units of text, {2, 2} ends at 4, and the last pair would
// overflow if location and length were simply added.
TEST(ConversionConvert, RefusesRangesOutsideTheText) {
    const Text text = u"abc";
    for (const TextRange range :
         {TextRange{-1, 2}, TextRange{2, 2}, TextRange{4, 0}, TextRange{0, -1}, TextRange{INT64_MAX, INT64_MAX}}) {
        EXPECT_TRUE(Conversions::convert(text, {{0, 1}, range}, Conversion::upper).empty())
            << range.location << ", " << range.length;
    }
}

}  // namespace
