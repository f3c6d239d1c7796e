#include <EditorCore/SelectionCommands.h>
#include <EditorCore/TextLines.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "SelectionMarkup.h"

using namespace EditorCore;

namespace {

using SelectionMarkup::Marked;

std::string rendered(const Text& text, std::vector<TextRange> ranges) {
    return SelectionMarkup::render(Marked{text, std::move(ranges)});
}

std::string rendered(const Text& text, const std::optional<TextRange>& range) {
    return range ? rendered(text, std::vector{*range}) : "(nothing)";
}

using Case = std::pair<const char*, const char*>;  // before → after, written with selection markup

TEST(SelectionWordAround, SelectsTheWordAtTheCaret) {
    const Case cases[] = {
        {"fo|o bar", "«foo» bar"},
        {"|foo bar", "«foo» bar"},
        {"foo| bar", "«foo» bar"},  // at the end of a word
        {"foo |bar", "foo «bar»"},  // a word starting at the caret comes first
        {"foo|", "«foo»"},
        {"f|(x)", "«f»(x)"},
        {"f(|x)", "f(«x»)"},
        {"don|'t", "«don't»"},
        {"snake_ca|se", "«snake_case»"},
        {"x 4|2.5", "x «42.5»"},
        {"cafe\u0301| x", "«cafe\u0301» x"},  // after a combining mark
        {"foo | bar", "(nothing)"},           // white space has no word
        {"a -|> b", "(nothing)"},             // nor has punctuation
        {"|", "(nothing)"},
    };
    for (const auto& [before, after] : cases) {
        const Marked marked = SelectionMarkup::parse(before);
        EXPECT_EQ(rendered(marked.text, SelectionCommands::wordAround(marked.text, marked.selections.front().location)),
                  after)
            << before;
    }
}

TEST(SelectionWordAround, RefusesCaretsOutsideTheText) {
    EXPECT_EQ(SelectionCommands::wordAround(u"abc", -1), std::nullopt);
    EXPECT_EQ(SelectionCommands::wordAround(u"abc", 4), std::nullopt);
}

TEST(SelectionLine, GrowsLineByLine) {
    const Case cases[] = {
        {"a|b\ncd", "«ab\n»cd"},           // a caret: its whole line with the terminator
        {"«ab\n»cd\nef", "«ab\ncd\n»ef"},  // a whole line: the next one joins
        {"«ab\r\n»cd", "«ab\r\ncd»"},
        {"a«b\nc»d\ne", "«ab\ncd\n»e"},  // a partial selection: its whole lines first
        {"ab\nc|d", "ab\n«cd»"},
        {"ab\n«cd»", "ab\n«cd»"},  // on the last line it stays
        {"ab\n|", "ab\n|"},        // the empty last line stays a caret
        {"a|\r\nb", "«a\r\n»b"},
        {"|", "|"},
    };
    for (const auto& [before, after] : cases) {
        const Marked marked = SelectionMarkup::parse(before);
        EXPECT_EQ(rendered(marked.text, SelectionCommands::selectLine(marked.text, marked.selections.front())), after)
            << before;
    }
    EXPECT_EQ(SelectionCommands::selectLine(u"ab", {1, 2}), std::nullopt);
    EXPECT_EQ(SelectionCommands::selectLine(u"ab", {-1, 1}), std::nullopt);
}

TEST(SelectionParagraph, SelectsTheRunOfNonBlankLines) {
    const Case cases[] = {
        {"a\n\nb|c\nd\n\ne", "a\n\n«bc\nd\n»\ne"},
        {"a|b\ncd", "«ab\ncd»"},                   // up to the ends of the text
        {"a\n \t\n|\n", "a\n \t\n«\n»"},           // on a blank line, that line
        {"a\n«\n\n»b", "a\n«\n\n»b"},              // on blank lines only, those lines
        {"a\n«\nb»\nc\n\nd", "«a\n\nb\nc\n»\nd"},  // lines that are not all blank grow both ways
        {"x\r\ny|\r\n\r\nz", "«x\r\ny\r\n»\r\nz"},
        {"x\u2028y|\u2029\u3000\u2029z", "«x\u2028y\u2029»\u3000\u2029z"},  // every terminator and blank
        {"a\n|", "a\n|"},                                                   // the empty last line is blank
        {"|", "|"},
    };
    for (const auto& [before, after] : cases) {
        const Marked marked = SelectionMarkup::parse(before);
        EXPECT_EQ(rendered(marked.text, SelectionCommands::selectParagraph(marked.text, marked.selections.front())),
                  after)
            << before;
    }
}

// The paragraph rule spelled out over a plain list of lines, on random texts and selections.
TEST(SelectionParagraph, AgreesWithALineListOnRandomTexts) {
    const std::vector<Text> pieces = {u"a", u"b", u" ", u"\t", u"\u3000", u"\n", u"\r\n", u"\r", u"\u2028", u"\v"};
    const auto blank = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\u2028' || c == u'\u3000';
    };
    std::mt19937 random(1789);
    for (int round = 0; round < 3000; ++round) {
        Text text;
        for (int n = std::uniform_int_distribution<int>(0, 16)(random); n > 0; --n)
            text += pieces[random() % pieces.size()];
        const auto size = static_cast<int64_t>(text.size());
        std::vector<TextRange> lines;  // every line with its terminator, the empty one after a final terminator too
        for (int64_t start = 0;;) {
            int64_t end = start;
            while (end < size && text[end] != u'\n' && text[end] != u'\r' && text[end] != u'\u2028') ++end;
            if (end < size) end += text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n' ? 2 : 1;
            lines.push_back({start, end - start});
            if (end == size && (end == start || !TextLines::isTerminator(text[end - 1]))) break;
            start = end;
        }
        const auto lineOf = [&](int64_t offset) {
            for (size_t i = 0; i < lines.size(); ++i) {
                if (offset < lines[i].end()) return i;
            }
            return lines.size() - 1;
        };
        const auto isBlank = [&](size_t i) {
            const TextView units = TextView(text).substr(lines[i].location, lines[i].length);
            return std::all_of(units.begin(), units.end(), blank);
        };
        const int64_t location = std::uniform_int_distribution<int64_t>(0, size)(random);
        const TextRange selected{location, std::uniform_int_distribution<int64_t>(0, size - location)(random)};

        size_t first = lineOf(selected.location);
        size_t last = selected.length > 0 ? lineOf(selected.end() - 1) : first;
        bool allBlank = true;
        for (size_t i = first; i <= last; ++i) allBlank = allBlank && isBlank(i);
        if (!allBlank) {
            while (first > 0 && !isBlank(first - 1)) --first;
            while (last + 1 < lines.size() && !isBlank(last + 1)) ++last;
        }
        const TextRange expected{lines[first].location, lines[last].end() - lines[first].location};
        ASSERT_EQ(SelectionCommands::selectParagraph(text, selected), expected)
            << testing::PrintToString(text) << " " << selected.location << "," << selected.length;
    }
}

TEST(SelectionSplit, MakesOneSelectionPerLine) {
    const Case cases[] = {
        {"«ab\n\ncd»", "«ab»\n\n«cd»"},                    // the empty middle line contributes nothing
        {"x«b\r\ncd\u2028e»f", "x«b»\r\n«cd»\u2028«e»f"},  // the first starts at the selection, not its line
        {"«ab\n»cd", "«ab»\ncd"},
        {"«\n\n»", "(nothing)"},
        {"a|b", "(nothing)"},
    };
    for (const auto& [before, after] : cases) {
        const Marked marked = SelectionMarkup::parse(before);
        const std::vector<TextRange> ranges = SelectionCommands::splitIntoLines(marked.text, marked.selections.front());
        EXPECT_EQ(ranges.empty() ? "(nothing)" : rendered(marked.text, ranges), after) << before;
    }
    EXPECT_TRUE(SelectionCommands::splitIntoLines(u"ab", {0, 3}).empty());
}

const std::string longWord(40, 'w');  // long enough for the Boyer-Moore search

TEST(SelectionNextMatch, AddsTheNextOccurrence) {
    const std::string w = longWord;
    const Case cases[] = {
        {"«foo» bar foo", "«foo» bar «foo»"},
        {"foo «foo» bar", "«foo» «foo» bar"},  // wraps around to the start
        {"foo «foo» «foo»", "«foo» «foo» «foo»"},
        {"«x» x x", "«x» «x» x"},              // the first occurrence after the last range
        {"«foo» Foo foo", "«foo» Foo «foo»"},  // case-sensitive
        {"a«aa»a", "(nothing)"},               // occurrences overlapping the selection are not taken
        {"«ab» a|b ab", "«ab» a|b «ab»"},      // nor one that crosses a caret
        {"«aa»aa", "«aa»«aa»"},
        {"«foo» bar", "(nothing)"},
        {"| foo", "(nothing)"},  // an empty first range has no needle
    };
    for (const auto& [before, after] : cases) {
        const Marked marked = SelectionMarkup::parse(before);
        const auto next = SelectionCommands::nextMatch(marked.text, marked.selections);
        EXPECT_EQ(next ? rendered(marked.text, next->ranges) : "(nothing)", after) << before;
    }
    const Marked marked = SelectionMarkup::parse(w + " «" + w + "» x" + w.substr(1));
    const auto next = SelectionCommands::nextMatch(marked.text, marked.selections);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->added, (TextRange{0, 40}));
    EXPECT_EQ(next->ranges, (std::vector<TextRange>{{0, 40}, {41, 40}}));
}

TEST(SelectionNextMatch, RefusesRangesOutsideTheText) {
    EXPECT_EQ(SelectionCommands::nextMatch(u"aa aa", {}), std::nullopt);
    EXPECT_EQ(SelectionCommands::nextMatch(u"aa aa", {{0, 2}, {4, 2}}), std::nullopt);
    EXPECT_EQ(SelectionCommands::nextMatch(u"aa aa", {{-1, 2}}), std::nullopt);
}

TEST(SelectionAllMatches, SelectsEveryOccurrenceWithoutOverlap) {
    EXPECT_EQ(SelectionCommands::allMatches(u"aaaa", {0, 2}), (std::vector<TextRange>{{0, 2}, {2, 2}}));
    EXPECT_EQ(SelectionCommands::allMatches(u"aaaaa", {1, 2}), (std::vector<TextRange>{{0, 2}, {2, 2}}));
    EXPECT_EQ(SelectionCommands::allMatches(u"ab Ab ab", {6, 2}), (std::vector<TextRange>{{0, 2}, {6, 2}}));
    const Text repeated = SelectionMarkup::utf16(longWord + longWord + "w");
    EXPECT_EQ(SelectionCommands::allMatches(repeated, {1, 40}), (std::vector<TextRange>{{0, 40}, {40, 40}}));
    EXPECT_TRUE(SelectionCommands::allMatches(u"aaaa", {1, 0}).empty());
    EXPECT_TRUE(SelectionCommands::allMatches(u"aaaa", {3, 2}).empty());
}

}  // namespace

namespace {

// Random texts full of what breaks offsets (CR LF, combining marks, lone surrogate halves) and random
// ranges, some outside the text: every result must lie inside the text and agree with a plain search.
TEST(SelectionCommands, StayInsideAnyTextAndAgreeWithAPlainSearch) {
    constexpr char16_t alphabet[] = {u'a',   u'b',   u' ',      u'\n', u'\r',    u'\u0301',
                                     0xD83D, 0xDE00, u'\u2028', u'.',  u'\u0161' /* shares its low byte with 'a' */};
    std::mt19937 random(7);
    const auto pick = [&random](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    for (int round = 0; round < 3000; ++round) {
        Text text;
        if (round % 4 == 0) {
            // A short period with a few flaws, so that long needles (searched their own way) recur and overlap.
            Text period;
            for (int64_t n = pick(1, 5); n > 0; --n) period += alphabet[pick(0, 1)];
            for (int64_t n = pick(0, 40); n > 0; --n) text += period;
            for (int64_t n = pick(0, 2); n > 0 && !text.empty(); --n) {
                text[static_cast<size_t>(pick(0, static_cast<int64_t>(text.size()) - 1))] = u'\u0161';
            }
        } else {
            for (int64_t n = pick(0, 24); n > 0; --n) text += alphabet[pick(0, std::size(alphabet) - 1)];
        }
        const auto size = static_cast<int64_t>(text.size());
        const auto inside = [size](TextRange r) { return r.location >= 0 && r.length >= 0 && r.end() <= size; };
        const TextRange range{pick(-1, size + 1), round % 4 == 0 ? pick(30, 40) : pick(-1, 6)};

        if (const auto word = SelectionCommands::wordAround(text, range.location)) {
            EXPECT_TRUE(inside(*word) && word->length > 0 && word->location <= range.location &&
                        range.location <= word->end());
        }
        if (const auto line = SelectionCommands::selectLine(text, range)) {
            EXPECT_TRUE(inside(*line) && line->location <= range.location && range.end() <= line->end());
        }
        for (const TextRange part : SelectionCommands::splitIntoLines(text, range)) {
            EXPECT_TRUE(inside(part) && part.length > 0 && range.location <= part.location &&
                        part.end() <= range.end());
        }

        const std::vector<TextRange> matches = SelectionCommands::allMatches(text, range);
        std::vector<TextRange> expected;
        if (inside(range) && range.length > 0) {
            const Text needle = text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
            for (int64_t at = 0; at + range.length <= size;) {
                const bool found = text.compare(static_cast<size_t>(at), needle.size(), needle) == 0;
                if (found) expected.push_back({at, range.length});
                at += found ? range.length : 1;
            }
        }
        EXPECT_EQ(matches, expected);

        const std::vector<TextRange> selections{range, {pick(0, size), pick(0, 2)}};
        if (const auto next = SelectionCommands::nextMatch(text, selections)) {
            EXPECT_TRUE(inside(next->added) && next->ranges.size() == 3);
            const TextRange first = std::min(selections[0], selections[1],
                                             [](TextRange a, TextRange b) { return a.location < b.location; });
            EXPECT_EQ(text.substr(static_cast<size_t>(next->added.location), static_cast<size_t>(next->added.length)),
                      text.substr(static_cast<size_t>(first.location), static_cast<size_t>(first.length)));
            EXPECT_TRUE(std::is_sorted(next->ranges.begin(), next->ranges.end(),
                                       [](TextRange a, TextRange b) { return a.location < b.location; }));
            for (const TextRange r : selections)
                EXPECT_TRUE(next->added.end() <= r.location || r.end() <= next->added.location);
        }
    }
}

}  // namespace
