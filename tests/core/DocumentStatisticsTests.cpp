/*
 * Compares the word, character and line counts of small texts with expected figures, which stand
 * in that order.
 */
#include <EditorCore/DocumentStatistics.h>
#include <gtest/gtest.h>

namespace EditorCore {
// Found by argument-dependent lookup, so that a failure prints the three figures.
void PrintTo(const DocumentStatistics& s, std::ostream* os) {
    *os << s.words << " words, " << s.characters << " characters, " << s.lines << " lines";
}
}  // namespace EditorCore

using namespace EditorCore;

namespace {

// One text with its expected figures; the name is printed on a mismatch.
struct Case {
    const char* name;
    Text text;
    DocumentStatistics expected;
};

// Lines are one more than the line breaks, so the empty text has one line. Breaks count as
// characters too: CR, CR LF and LF make three characters and four lines.
TEST(DocumentStatistics, CountsWordsCharactersAndLines) {
    // clang-format off
    const Case cases[] = {
        {"the empty document", u"", {0, 0, 1}},
        {"CR LF is one character and one line break", u"a\r\nb", {2, 3, 2}},
        {"runs of spaces and tabs separate words", u"  one  two\tthree\n", {3, 17, 2}},
        {"every kind of line break", u"a\vb\fc\u0085d\u2028e\u2029f\rg", {7, 13, 7}},
        {"CR, CR LF and LF are three breaks", u"\r\r\n\n", {0, 3, 4}},
        {"Unicode white space separates words", u"a\u00A0b\u3000c", {3, 5, 1}},
        {"characters are grapheme clusters", u"e\u0301 \U0001F44D\U0001F3FD \U0001F1E9\U0001F1EA", {3, 5, 1}},
        {"a lone surrogate is a character of a word", u"a\xD800", {1, 2, 1}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(DocumentStatistics::of(c.text), c.expected) << c.name;
}

}  // namespace
