/*
 * Tests the search for user-perceived characters in UTF-16 text. The first test lists texts
 * already cut into characters and puts the questions about boundaries and clusters at the offsets
 * inside them. The second builds random texts and checks the same random-access questions against
 * the list from Graphemes::boundaries, so that list serves as the reference there. Offsets and
 * lengths count UTF-16 units.
 */
#include <EditorCore/Graphemes.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Printers.h"

using namespace EditorCore;

namespace {

// Texts cut into their characters with "|", as a person would point at them.
struct Case {
    // The concatenated pieces form the text, and their lengths give the expected cuts.
    const char* name;
    std::vector<Text> characters;
};

// Several cases depend on context: regional indicators pair up from the start of their run, so the
// third stands alone, and an accent after a line separator has no base to join and is a character
// by itself.
TEST(Graphemes, ClustersAreUserPerceivedCharacters) {
    const Case cases[] = {
        {"ascii", {u"a", u"b", u" "}},
        {"CR LF is one character, CR and LF alone are one each", {u"a", u"\r\n", u"\r", u"x", u"\n", u"b"}},
        {"combining accent", {u"e\u0301", u"x"}},
        {"emoji with a skin tone", {u"\U0001F44D\U0001F3FD", u"x"}},
        {"family joined by ZWJ", {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"x"}},
        {"a flag after a family stays whole", {u"\U0001F468\u200D\U0001F469\u200D\U0001F467", u"\U0001F1EB\U0001F1F7"}},
        {"regional indicators pair from the start of their run",
         {u"\U0001F1EB\U0001F1F7", u"\U0001F1E9\U0001F1EA", u"\U0001F1EB"}},
        {"hangul jamo make one syllable", {u"\u1112\u1161\u11AB", u"\u1100\u1173\u11AF"}},
        {"a prepended mark joins what follows", {u"\u0600a", u"b"}},
        {"a lone surrogate is a character of its own", {u"a", u"\xD800", u"b"}},
        {"line separators end a character", {u"a", u"\u2028", u"\u0301"}},
    };
    for (const Case& c : cases) {
        Text text;
        std::vector<TextRange> expected;
        for (const Text& character : c.characters) {
            // The piece starts at the length collected so far, so this must come before the
            // append.
            expected.push_back({static_cast<int64_t>(text.size()), static_cast<int64_t>(character.size())});
            text += character;
        }
        for (const TextRange character : expected) {
            // From any unit inside a character, even the middle of a surrogate pair, the answers
            // are the whole character and its end; only its first unit is a boundary.
            for (int64_t at = character.location; at < character.end(); ++at) {
                EXPECT_EQ(Graphemes::cluster(text, at), character) << c.name << " at " << at;
                EXPECT_EQ(Graphemes::isBoundary(text, at), at == character.location) << c.name << " at " << at;
                EXPECT_EQ(Graphemes::nextBoundary(text, at), character.end()) << c.name << " at " << at;
            }
            // Stepping back from the end must cross the whole character, however many units it
            // has.
            EXPECT_EQ(Graphemes::previousBoundary(text, character.end()), character.location) << c.name;
        }
        EXPECT_EQ(Graphemes::count(text), c.characters.size()) << c.name;
    }
}

// The random-access questions a caret asks must agree with one walk over the whole text; texts mix what makes
// characters longer than a unit (marks, joiners, modifiers, flags, jamo, CR LF, lone surrogate halves) with
// plain units that take the quick path.
TEST(Graphemes, RandomAccessAgreesWithSegmentingTheWholeText) {
    // The two surrogate halves are separate pieces, so they can stand alone or meet and form a
    // valid pair.
    const std::vector<Text> pieces = {u"a",          u" ",          u"\r",         u"\n",         u"\u0301", u"\u200D",
                                      u"\U0001F468", u"\U0001F3FD", u"\U0001F1EB", u"\U0001F1F7", u"\u1112", u"\u1161",
                                      u"\u11AB",     u"\u0600",     u"\xD800",     u"\xDC00",     u"\u2028", u"\uFE0F"};
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(1242);
    for (int round = 0; round < 2000; ++round) {
        Text text;
        for (int n = std::uniform_int_distribution<int>(0, 16)(random); n > 0; --n)
            text += pieces[random() % pieces.size()];
        const std::vector<int32_t> bounds = Graphemes::boundaries(text);
        const auto size = static_cast<int64_t>(text.size());
        // The lookups below rely on a sorted list that runs from 0 to the size, so a wrong end
        // stops the test first.
        ASSERT_EQ(bounds.back(), size);
        for (int64_t at = 0; at <= size; ++at) {
            // upper_bound finds the first boundary strictly after the offset. At the end of the
            // text there is none, and the answer stays at the size.
            const auto after = std::upper_bound(bounds.begin(), bounds.end(), at);
            const int64_t next = after == bounds.end() ? size : *after;
            // The entry before lower_bound is the last boundary strictly below the offset. Offset
            // 0 has none and is answered with 0, which also avoids stepping in front of the list.
            const int64_t previous = at == 0 ? 0 : *(std::lower_bound(bounds.begin(), bounds.end(), at) - 1);
            const bool boundary = std::binary_search(bounds.begin(), bounds.end(), static_cast<int32_t>(at));
            const std::string where = "round " + std::to_string(round) + " at " + std::to_string(at);
            ASSERT_EQ(Graphemes::isBoundary(text, at), boundary) << where;
            ASSERT_EQ(Graphemes::nextBoundary(text, at), next) << where;
            ASSERT_EQ(Graphemes::previousBoundary(text, at), previous) << where;
            // The end of the text has an empty cluster. Elsewhere the cluster starts at the offset
            // itself if that is a boundary, otherwise at the one before, and it runs to the next.
            const TextRange expected = at == size
                                           ? TextRange{size, 0}
                                           : TextRange{boundary ? at : previous, next - (boundary ? at : previous)};
            ASSERT_EQ(Graphemes::cluster(text, at), expected) << where;
        }
        // Neighbouring boundaries enclose one character, so there is one character fewer than
        // boundaries; the empty text has a single boundary and no characters.
        EXPECT_EQ(Graphemes::count(text), bounds.size() - 1);
    }
}

}  // namespace
