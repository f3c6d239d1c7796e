/*
 * Checks the functions of Markdown that read structure out of a text: its newline, headings, line
 * ranges, task boxes, list continuation and open tasks. Most follow one pattern, a struct of named
 * inputs and expected values run through a parameterised test, with offsets counted in UTF-16
 * units. Two tests go further: one calls the heading search from several threads at once, and the
 * last compares the search for open tasks with a simple scanner written here, on random texts.
 */
#include <EditorCore/Markdown.h>
#include <EditorCore/TextLines.h>
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <thread>

using namespace EditorCore;

namespace {

// Test names are built from these, so the names in the tables must be unique within their suite
// and free of spaces and punctuation.
std::string named(const char* name) { return name; }

}  // namespace

// Later terminators do not matter, however many there are. A text without one gets LF.
TEST(MarkdownNewline, IsTheTerminatorOfTheFirstLine) {
    EXPECT_EQ(Markdown::newline(u"a\r\nb\nc\n"), u"\r\n");
    EXPECT_EQ(Markdown::newline(u"a\rb\n"), u"\r");
    EXPECT_EQ(Markdown::newline(u"a\u2028b"), u"\u2028");
    EXPECT_EQ(Markdown::newline(u"one line"), u"\n");
    EXPECT_EQ(Markdown::newline(u""), u"\n");
}

// An expected heading is its level, its title and the offset where its line starts. Indentation
// does not move that offset: "   # Three" is expected at 0, not at the hash in column 3.
struct HeadingsCase {
    const char* name;
    Text text;
    std::vector<Heading> expected;
};

class MarkdownHeadings : public testing::TestWithParam<HeadingsCase> {};

TEST_P(MarkdownHeadings, FindsAtxHeadingsOutsideFences) {
    EXPECT_EQ(Markdown::headings(GetParam().text), GetParam().expected);
}

// A fence closes only at a line with the same character, at least as many of them as opened it,
// and nothing but blanks behind. In shorterFenceDoesNotClose the four backticks at 0 are not
// closed by the three at 10, so both "# no" lines are hidden; the four at 19 close it and the
// heading is found at 24. A fence never closed hides everything to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownHeadings,
    testing::Values(
        HeadingsCase{"empty", u"", {}},
        HeadingsCase{"levelsAndOffsets",
                     u"# One\ntext\n### Three\n###### Six",
                     {{1, u"One", 0}, {3, u"Three", 11}, {6, u"Six", 21}}},
        HeadingsCase{"closingSequenceIsDropped", u"## Title ##   \n# Tab\t#", {{2, u"Title", 0}, {1, u"Tab", 15}}},
        HeadingsCase{"attachedHashesStayInTheTitle", u"# C#", {{1, u"C#", 0}}},
        HeadingsCase{"sevenHashesIsNoHeading", u"####### Seven", {}},
        HeadingsCase{"hashesWithoutTextIsNoHeading", u"#\n##\n#hash", {}},
        HeadingsCase{"upToThreeSpacesOfIndent", u"   # Three\n    # Four", {{1, u"Three", 0}}},
        HeadingsCase{
            "crLfAndUnicodeTerminators", u"x\r\n# A\u2028# B\u0085# C", {{1, u"A", 3}, {1, u"B", 7}, {1, u"C", 11}}},
        HeadingsCase{"nonAsciiTitle", u"# Über \U0001F600 ✓", {{1, u"Über \U0001F600 ✓", 0}}},
        HeadingsCase{"shorterFenceDoesNotClose", u"````\n# no\n```\n# no\n````\n# yes", {{1, u"yes", 24}}},
        HeadingsCase{"longerFenceCloses", u"```\n# no\n`````\n# yes", {{1, u"yes", 15}}},
        HeadingsCase{"tildeFenceDoesNotCloseBackticks", u"```\n# no\n~~~\n# no\n```\n# yes", {{1, u"yes", 22}}},
        HeadingsCase{"fenceWithTextDoesNotClose", u"```\n# no\n``` js\n# no\n```  \n# yes", {{1, u"yes", 27}}},
        HeadingsCase{"tildeFence", u"~~~ info\n# no\n~~~~\n# yes", {{1, u"yes", 19}}},
        HeadingsCase{"indentedFenceOpens", u"   ```\n# no", {}},
        HeadingsCase{"fourSpacesIsNoFence", u"    ```\n# yes", {{1, u"yes", 8}}},
        HeadingsCase{"unclosedFenceHidesTheRest", u"# a\n```\n# b\n# c", {{1, u"a", 0}}}),
    [](const auto& info) { return named(info.param.name); });

TEST(MarkdownHeadings, CompilesItsPatternsSafelyFromSeveralThreads) {
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized afterwards, so each thread can write to its
    // own element without a lock.
    std::vector<std::vector<Heading>> results(8);
    for (size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value because the loop changes i while the threads run.
        threads.emplace_back([&results, i] { results[i] = Markdown::headings(u"```\n# no\n```\n# Yes"); });
    }
    // The results may be read only after the join, and a std::thread destroyed while still
    // joinable would end the program.
    for (auto& thread : threads) thread.join();
    // The heading follows 4 + 5 + 4 units of fence lines, hence 13. The extra parentheses keep the
    // macro from splitting the braces at their commas.
    for (const auto& result : results) EXPECT_EQ(result, (std::vector<Heading>{{1, u"Yes", 13}}));
}

// Lines count from 0, and the expected range includes the line's terminator. No value means that
// there is no such line.
struct LineRangeCase {
    const char* name;
    Text text;
    int64_t line;
    std::optional<TextRange> expected;
};

class MarkdownLineRange : public testing::TestWithParam<LineRangeCase> {};

TEST_P(MarkdownLineRange, FindsTheLine) {
    EXPECT_EQ(Markdown::lineRange(GetParam().line, GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkdownLineRange,
                         testing::Values(LineRangeCase{"firstLineOfAnEmptyText", u"", 0, TextRange{0, 0}},
                                         LineRangeCase{"secondLineOfAnEmptyText", u"", 1, std::nullopt},
                                         LineRangeCase{"firstLineIncludesItsTerminator", u"ab\ncd", 0, TextRange{0, 3}},
                                         LineRangeCase{"lastLineWithoutTerminator", u"ab\ncd", 1, TextRange{3, 2}},
                                         LineRangeCase{"noLineAfterAnUnterminatedLastLine", u"abc", 1, std::nullopt},
                                         LineRangeCase{"emptyLineAfterAFinalTerminator", u"abc\n", 1, TextRange{4, 0}},
                                         LineRangeCase{"noLineAfterThat", u"abc\n", 2, std::nullopt},
                                         LineRangeCase{"crLf", u"a\r\nb\r\nc", 1, TextRange{3, 3}},
                                         LineRangeCase{"unicodeSeparator", u"a\u2029b", 1, TextRange{2, 1}},
                                         LineRangeCase{"negative", u"abc", -1, std::nullopt},
                                         LineRangeCase{"huge", u"a\nb\n", std::numeric_limits<int64_t>::max(),
                                                       std::nullopt}),
                         [](const auto& info) { return named(info.param.name); });

// The expected toggle is the single unit between the brackets and what replaces it, so the rest of
// the line stays untouched.
struct ToggleCase {
    const char* name;
    Text text;
    int64_t line;
    std::optional<Toggle> expected;
};

class MarkdownToggle : public testing::TestWithParam<ToggleCase> {};

TEST_P(MarkdownToggle, FlipsTheTaskBox) {
    EXPECT_EQ(Markdown::toggle(GetParam().line, GetParam().text), GetParam().expected);
}

// Quote marks and indentation may come before the item. In nestedNumberedTaskOnALaterLine the
// first line takes 6 units, and two spaces, "1)", a space and the bracket take 6 more, so the box
// content is at 12. Unticking writes a space for x and X alike. The box needs a blank or the end
// of the line after it, and marker and box must be on the same line.
INSTANTIATE_TEST_SUITE_P(Cases, MarkdownToggle,
                         testing::Values(ToggleCase{"emptyBoxInAQuote", u"> - [ ] task", 0, Toggle{{5, 1}, u"x"}},
                                         ToggleCase{"checkedBox", u"- [x] done", 0, Toggle{{3, 1}, u" "}},
                                         ToggleCase{"upperCaseCheck", u"- [X] done", 0, Toggle{{3, 1}, u" "}},
                                         ToggleCase{"nestedNumberedTaskOnALaterLine", u"text\r\n  1) [ ] a\n", 1,
                                                    Toggle{{12, 1}, u"x"}},
                                         ToggleCase{"boxAtTheEndOfTheText", u"a\n* [ ]", 1, Toggle{{5, 1}, u"x"}},
                                         ToggleCase{"nestedQuotes", u">> > + [x]\n", 0, Toggle{{8, 1}, u" "}},
                                         ToggleCase{"plainLine", u"just text", 0, std::nullopt},
                                         ToggleCase{"boxNotFollowedByABlank", u"- [ ]x", 0, std::nullopt},
                                         ToggleCase{"markerAndBoxOnDifferentLines", u"-\n[ ] x", 0, std::nullopt},
                                         ToggleCase{"taskOnAnotherLine", u"- [ ] a\nplain", 1, std::nullopt},
                                         ToggleCase{"lineOutOfRange", u"- [ ] a", 1, std::nullopt},
                                         ToggleCase{"negativeLine", u"- [ ] a", -1, std::nullopt}),
                         [](const auto& info) { return named(info.param.name); });

// Three outcomes are told apart: a prefix with which to start the next line, an empty string when
// the item has no content and the list should end, and no value when the line is no list item.
struct ContinuationCase {
    const char* name;
    Text line;
    std::optional<Text> expected;
};

class MarkdownContinuation : public testing::TestWithParam<ContinuationCase> {};

TEST_P(MarkdownContinuation, StartsTheNextLine) {
    EXPECT_EQ(Markdown::continuation(GetParam().line), GetParam().expected);
}

// The next number is computed as a value, so 9 gives 10 and 007 gives 8 without its zeros.
// 9223372036854775807 is the largest 64-bit integer and has no successor, so that marker is
// repeated as it stands, as are longer numbers and digits of other scripts. A ticked task
// continues with an empty box.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownContinuation,
    testing::Values(
        ContinuationCase{"bullet", u"- item", u"- "}, ContinuationCase{"indentedStar", u"  * item", u"  * "},
        ContinuationCase{"tabIndentedPlus", u"\t+ item", u"\t+ "},
        ContinuationCase{"numberedNine", u"9. item", u"10. "}, ContinuationCase{"parenthesis", u"3) item", u"4) "},
        ContinuationCase{"leadingZeros", u"007. item", u"8. "}, ContinuationCase{"openTask", u"- [ ] todo", u"- [ ] "},
        ContinuationCase{"checkedTaskContinuesUnchecked", u"1. [x] done", u"2. [ ] "},
        ContinuationCase{"emptyItemEndsTheList", u"- ", u""},
        ContinuationCase{"blankItemEndsTheList", u"  12.  \t", u""},
        ContinuationCase{"emptyTaskEndsTheList", u"- [ ] ", u""},
        ContinuationCase{"markerWithoutBlankIsNoItem", u"-item", std::nullopt},
        ContinuationCase{"plainParagraph", u"Some text.", std::nullopt},
        ContinuationCase{"quoteIsNoItem", u"> - item", std::nullopt},
        ContinuationCase{"largestNumberKeepsItsMarker", u"9223372036854775807. x", u"9223372036854775807. "},
        ContinuationCase{"tooLongANumberKeepsItsMarker", u"99999999999999999999) x", u"99999999999999999999) "},
        ContinuationCase{"otherScriptDigitsAreKept", u"\u0663. x", u"\u0663. "}),
    [](const auto& info) { return named(info.param.name); });

// The rule is not the one toggle uses: here a quoted task does not count, and "[ ]x" does,
// although toggle refuses both a missing quote rule and such a box differently.
TEST(MarkdownUncheckedTasks, FindsTheStartOfEveryOpenTaskLine) {
    // The offsets are those of the line starts, not of the boxes. The second line of the first
    // case begins at 8 although its marker comes after two spaces.
    const struct {
        const char* name;
        Text text;
        std::vector<int64_t> expected;
    } cases[] = {
        {"bullets, numbers and indentation", u"- [ ] a\n  * [ ] b\n3. [ ] c\n\t4) [ ] d", {0, 8, 18, 27}},
        {"checked and malformed boxes are not open tasks", u"- [x] a\n- [X] b\n-[ ] c\n- [] d\n- [ ]", {30}},
        {"a box needs a blank before it, not after it", u"+\t[ ]x", {0}},
        {"every terminator starts a line", u"a\r\n- [ ] b\u2028- [ ] c\u0085* [ ] d\r+ [ ] e", {3, 11, 19, 27}},
        {"a quote is no task line", u"> - [ ] a", {}},
        {"VT and FF end no line", u"a\v- [ ] b\f- [ ] c", {}},
        {"digits of other scripts number an item", u"\u0663. [ ] a", {0}},
        {"empty", u"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Markdown::uncheckedTasks(c.text), c.expected) << c.name;
}

// The open-task rule spelled out by hand for ASCII digits: blanks, a marker, at least one blank, "[ ]".
bool opensTask(TextView line) {
    size_t i = 0;
    // Moves the shared position i past spaces and tabs and tells whether there were any.
    const auto blanks = [&] {
        const size_t from = i;
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
        return i > from;
    };
    // Indentation is optional, so the answer is ignored here, unlike at the end where at least one
    // blank is required.
    blanks();
    if (i < line.size() && (line[i] == u'-' || line[i] == u'*' || line[i] == u'+')) {
        ++i;
    } else {
        const size_t digits = i;
        while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') ++i;
        // The test for the end of the line has to come before line[i] is read. A line such as "12"
        // stops here, with digits but no mark after them.
        if (i == digits || i == line.size() || (line[i] != u'.' && line[i] != u')')) return false;
        ++i;
    }
    // blanks() must run first, since it moves i to the bracket. For "12) [ ]" i is 3 after the
    // parenthesis and 4 after the blank, where the three units are the box. Since i never exceeds
    // the length, substr cannot throw.
    return blanks() && line.substr(i, 3) == u"[ ]";
}

TEST(MarkdownUncheckedTasks, AgreesWithAHandWrittenRuleOnRandomTexts) {
    // Digits of other scripts are left out because opensTask knows ASCII digits only. VT and FF
    // are in, since they must neither end a line nor count as blanks.
    const std::vector<Text> pieces = {u" ",  u"\t",  u"-",   u"*",      u"+",      u"1",       u"23",    u".",
                                      u")",  u"[ ]", u"[x]", u"[",      u"]",      u"a",       u"\n",    u"\r\n",
                                      u"\r", u"\v",  u"\f",  u"\u2028", u"- [ ] ", u"12) [ ]", u"\u0085"};
    std::mt19937 random(33);
    for (int round = 0; round < 3000; ++round) {
        Text text;
        for (int n = std::uniform_int_distribution<int>(0, 14)(random); n > 0; --n)
            text += pieces[random() % pieces.size()];
        std::vector<int64_t> expected;
        // Walks the lines by start offset. The scan stops at the first unit of a terminator, and
        // lineEnd then gives the start of the next line, past both units of a CR LF.
        for (int64_t start = 0;;) {
            int64_t end = start;
            while (end < static_cast<int64_t>(text.size()) && !TextLines::isTerminator(text[end])) ++end;
            if (opensTask(TextView(text).substr(start, end - start))) expected.push_back(start);
            // Comes after the check so that a last line without a terminator is counted too. After
            // a final terminator start equals the length, and the loop ends on that empty line.
            if (end == static_cast<int64_t>(text.size())) break;
            start = TextLines::lineEnd(text, start);
        }
        ASSERT_EQ(Markdown::uncheckedTasks(text), expected) << testing::PrintToString(text);
    }
}
