/*
 * Checks the line actions of Editing against tables of marked texts and then against generated
 * ones. The tables go through run, which turns the marks into selections, asks for the edits,
 * applies them and renders the outcome, so one string comparison covers both text and selections.
 * Separate tests count the edits, which a rendered result cannot show, and pass ranges that do not
 * fit, are out of order or overlap. The last test takes random texts and checks the rules that
 * must hold for whatever edits come back.
 */
#include <EditorCore/Editing.h>
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <array>
#include <cstdint>
#include <random>

#include "SelectionMarkup.h"

using namespace EditorCore;
using Kind = LineAction::Kind;

namespace {

// Runs the action over the marked selections and renders the combined result; "(nothing)" when the
// action gives no edit, "(invalid)" when its edits do not apply to the text.
std::string run(LineAction action, std::string_view before) {
    // In the marked texts '|' stands for a caret and «…» for a selection. The marks are not part
    // of the text that the action sees.
    const SelectionMarkup::Marked marked = SelectionMarkup::parse(before);
    const std::vector<TextEdit> edits = Editing::changes(action, marked.text, marked.selections);
    if (edits.empty()) return "(nothing)";
    // The edits were all computed against the same original text, so they are applied together
    // rather than one after the other.
    const auto after = SelectionMarkup::apply(marked.text, edits);
    return after ? SelectionMarkup::render(*after) : "(invalid)";
}

// One row of the tables below. A plain Kind converts to a LineAction, while headings need
// LineAction::heading because they also carry a level.
struct Case {
    const char* name;
    LineAction action;
    const char* before;
    const char* after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LineActionCase : public testing::TestWithParam<Case> {};

// Compares text and selections at once, since the rendered string holds both. A row that expects
// "(nothing)" passes only when the action returns no edits at all, not when it returns edits that
// change nothing.
TEST_P(LineActionCase, GivesTheMarkedResult) { EXPECT_EQ(run(GetParam().action, GetParam().before), GetParam().after); }

// clang-format off
const Case blockActions[] = {
    {"duplicate copies the caret's line below it, keeping the column", Kind::duplicate, "abc|", "abc\nabc|"},
    {"duplicate uses the document's CR LF after a last line", Kind::duplicate, "x\r\nab|c", "x\r\nabc\r\nab|c"},
    {"duplicate copies a selection after itself and selects the copy", Kind::duplicate, "a«bc»d", "abc«bc»d"},
    {"duplicate of a caret on the empty last line", Kind::duplicate, "a\n|", "a\n\n|"},
    {"delete on the last line takes the terminator before it", Kind::remove, "a\nb\n|c", "a\nb|"},
    {"delete on a middle line leaves the caret on the next", Kind::remove, "a\n|b\nc", "a\n|c"},
    {"delete on the only line empties the text", Kind::remove, "a|bc", "|"},
    {"delete of a multi-line selection removes whole lines", Kind::remove, "a\nb«b\nc»c\nd", "a\n|d"},
    {"move up swaps with the line above", Kind::moveUp, "a\r\nb|c\n", "b|c\r\na\n"},
    {"move up on the first line does nothing", Kind::moveUp, "|a\nb", "(nothing)"},
    {"move down swaps with the line below", Kind::moveDown, "a|b\nc\nd", "c\na|b\nd"},
    {"move down on a last line without terminator does nothing", Kind::moveDown, "a\n|b", "(nothing)"},
    {"move down keeps a selection no longer than the line's contents", Kind::moveDown, "«ab\n»cd\ne", "cd\n«ab»\ne"},
    {"join leaves exactly one space and selects the result", Kind::join, "a|b  \n   cd\ne", "«ab cd»\ne"},
    {"join of a selection joins its lines only", Kind::join, "«a\nb\n»c", "«a b»\nc"},
    {"join on a last line without terminator does nothing", Kind::join, "ab\n|cd", "(nothing)"},
    {"join of one line with a form feed in it joins the next line", Kind::join, "a\fb|\nc", "«a\fb c»"},
    {"insert above keeps the indentation", Kind::insertAbove, "  a|b", "  |\n  ab"},
    {"insert below keeps the indentation", Kind::insertBelow, "\tab|\ncd", "\tab\n\t|\ncd"},
    {"insert below a last line uses the document's newline", Kind::insertBelow, "a\r\nb|", "a\r\nb\r\n|"},
};

// Actions that rewrite the contents of lines. The marker actions work as toggles over all the
// lines covered: «- a\n- b» loses both bullets, but in «- a\nb» one line lacks a bullet, so that
// line gets one and the first stays as it is. Blank lines between others get no marker and use up
// no number, so "a", "", "b" become 1 and 2. For spaces to tabs, six leading spaces are one tab
// for the first four and two spaces left over.
const Case lineRewrites[] = {
    {"indent moves a caret in column 0 to column 4", Kind::indent, "|ab", "    |ab"},
    {"indent indents blank lines too", Kind::indent, "«a\n\nb»", "«    a\n    \n    b»"},
    {"outdent removes two leading spaces", Kind::outdent, "  |ab", "|ab"},
    {"outdent removes one tab or four spaces per line", Kind::outdent, "«\t\ta\n      b»", "«\ta\n  b»"},
    {"outdent without indentation does nothing", Kind::outdent, "a|b", "(nothing)"},
    {"bullet on two bullets removes both", Kind::bullet, "«- a\n- b»", "«a\nb»"},
    {"bullet when only the first is a bullet adds the second", Kind::bullet, "«- a\nb»", "«- a\n- b»"},
    {"bullet replaces a number", Kind::bullet, "1. a|", "- a|"},
    {"bullet replaces a task box", Kind::bullet, "- [ ] a|", "- a|"},
    {"bullet leaves a blank line in the middle empty", Kind::bullet, "«a\n\nb»", "«- a\n\n- b»"},
    {"bullet on a single empty line", Kind::bullet, "|", "- |"},
    {"numbered skips blank lines", Kind::numbered, "«a\n\nb»", "«1. a\n\n2. b»"},
    {"numbered on numbered lines removes the numbers", Kind::numbered, "«1. a\n2) b»", "«a\nb»"},
    {"checklist leaves a task and boxes a plain line", Kind::checklist, "«- [x] a\nb»", "«- [x] a\n- [ ] b»"},
    {"checklist on tasks removes boxes and markers", Kind::checklist, "«- [ ] a\n* [X] b»", "«a\nb»"},
    {"check ticks an empty box", Kind::check, "- [ ] a|", "- [x] a|"},
    {"check empties a ticked box", Kind::check, "- [x] a|", "- [ ] a|"},
    {"check empties a numbered task's X", Kind::check, "1. [X] a|", "1. [ ] a|"},
    {"check makes a plain line a ticked task", Kind::check, "a|", "- [x] a|"},
    {"heading 2 replaces a level 3 marker", LineAction::heading(2), "### a|", "## a|"},
    {"heading 2 on a level 2 heading removes it", LineAction::heading(2), "## a|", "a|"},
    {"heading 2 goes after the indentation", LineAction::heading(2), "  a|", "  ## a|"},
    {"heading levels outside 1 to 6 do nothing", LineAction::heading(7), "a|", "(nothing)"},
    {"heading level 0 does nothing", LineAction::heading(0), "a|", "(nothing)"},
    {"comment wraps a line and shifts the caret by the marker", Kind::comment, "a|bc", "<!-- a|bc -->"},
    {"comment removed keeps trailing spaces", Kind::comment, "<!-- a|bc -->  ", "a|bc  "},
    {"quote on quoted lines removes both markers", Kind::quote, "«> a\n>b»", "«a\nb»"},
    {"quote skips blank lines", Kind::quote, "«a\n  \nb»", "«> a\n  \n> b»"},
    {"paragraph strips heading, list and quote markers", Kind::paragraph, "«# a\n- b\n> c\n1. [ ] d»", "«a\nb\nc\nd»"},
    {"a caret is never left inside a character", Kind::trim, "|x\ne\u0301x |  ", "x\n|e\u0301x"},
    {"a caret is never left inside a surrogate pair", Kind::trim, "|x\n\U0001F600| ", "x\n|\U0001F600"},
    {"sort compares case-insensitively and numbers by value", Kind::sort, "b\nA\na10\na9|", "«A\na9\na10\nb»"},
    {"sort keeps separators in place", Kind::sort, "b\r\na\nc|", "«a\r\nb\nc»"},
    {"reverse sort", Kind::reverseSort, "a\nB\nc|", "«c\nB\na»"},
    {"reverse", Kind::reverse, "a\nb\nc|", "«c\nb\na»"},
    {"unique keeps the first of each line", Kind::unique, "x\ny\nx\nx|", "«x\ny»"},
    {"trim removes trailing blanks", Kind::trim, "a \t\nb\t|", "«a\nb»"},
    {"tabs to spaces converts indentation only", Kind::tabsToSpaces, "\t a\tb|", "«     a\tb»"},
    {"spaces to tabs leaves leftover spaces", Kind::spacesToTabs, "      a|", "«\t  a»"},
};

// How selections that share or touch lines are combined. Two carets on one line count as one and
// the first is kept, while two real selections on one line are duplicated separately. Moving
// treats adjacent lines as one block: the carets before 2 and 3 become the ends of one selection,
// «2\n». Indenting leaves them as two carets. Sorting takes the whole document for a single caret,
// but only the lines in question once there are two.
const Case severalSelections[] = {
    {"two carets on one line indent it once", Kind::indent, "a|b|c", "    a|bc"},
    {"two selections on one line are both duplicated", Kind::duplicate, "«a»«b»c", "a«a»b«b»c"},
    {"two carets on one line duplicate it once", Kind::duplicate, "a|b|c", "abc\na|bc"},
    {"a caret yields to a selection after it on the same line", Kind::duplicate, "a|b«c»d", "abc«c»d"},
    {"move down moves adjacent lines as one block", Kind::moveDown, "1\n|2\n|3\n4", "1\n4\n«2\n»3"},
    {"indent keeps adjacent lines apart", Kind::indent, "1\n|2\n|3\n4", "1\n    |2\n    |3\n4"},
    {"sort with one caret sorts the document", Kind::sort, "c\n|b\na", "«a\nb\nc»"},
    {"sort with two carets sorts only their lines", Kind::sort, "z\n|b\n|a\ny", "z\n«a\nb»\ny"},
    {"numbered counts across merged selections", Kind::numbered, "|a\n|b", "«1. a\n2. b»"},
    {"delete of two separate lines", Kind::remove, "|a\nb\n|c\nd", "|b\n|d"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(BlockActions, LineActionCase, testing::ValuesIn(blockActions));
// The three tables share one fixture, so each needs its own prefix to keep the test names apart.
// Tests are numbered by position in the table, so a row put in the middle shifts the numbers after
// it.
INSTANTIATE_TEST_SUITE_P(LineRewrites, LineActionCase, testing::ValuesIn(lineRewrites));
INSTANTIATE_TEST_SUITE_P(SeveralSelections, LineActionCase, testing::ValuesIn(severalSelections));

// Under C or POSIX, ICU's own default collation is code-point order (A, B, a, b); lines must still sort
// ignoring case, with the exact text only breaking ties.
TEST(LineActions, SortIgnoresCaseInTheCLocale) {
    // ICU maps the C and POSIX locales to one with the variant POSIX, which is how the environment
    // is recognised here. Under another locale the test would not exercise the collation it is
    // about, so it is skipped rather than passed.
    if (std::string_view(icu::Locale::getDefault().getVariant()) != "POSIX") {
        GTEST_SKIP() << "the environment's locale is not C or POSIX";
    }
    // The lower-case line of each pair comes first in the input. A stable sort that merely ignored
    // case would leave a before A; the expected order needs the tie broken by the exact text,
    // where A (0x41) is less than a (0x61).
    EXPECT_EQ(run(Kind::sort, "b\nB\na\nA|"), "«A\na\nB\nb»");
}

// One edit or two can give the same final text, so the number is checked here by itself. Moving
// two adjacent lines is one edit because they travel as a block, while indenting them is one edit
// for each line.
TEST(LineActions, CountEditsPerBlock) {
    const struct {
        LineAction action;
        const char* text;
        size_t edits;
    } cases[] = {
        {Kind::indent, "a|b|c", 1},          {Kind::duplicate, "«a»«b»c", 2},   {Kind::duplicate, "a|b|c", 1},
        {Kind::moveDown, "1\n|2\n|3\n4", 1}, {Kind::indent, "1\n|2\n|3\n4", 2},
    };
    for (const auto& c : cases) {
        const SelectionMarkup::Marked marked = SelectionMarkup::parse(c.text);
        EXPECT_EQ(Editing::changes(c.action, marked.text, marked.selections).size(), c.edits) << c.text;
    }
}

// Shared by the three tests below that must hold for whatever action is run; an action not listed
// here is not covered by them. Headings appear with levels 1 and 6, the ends of the accepted
// range, since levels outside it give no edits for a different reason.
const LineAction allActions[] = {
    LineAction::heading(1),
    LineAction::heading(6),
    Kind::duplicate,
    Kind::remove,
    Kind::moveUp,
    Kind::moveDown,
    Kind::join,
    Kind::insertAbove,
    Kind::insertBelow,
    Kind::indent,
    Kind::outdent,
    Kind::bullet,
    Kind::numbered,
    Kind::checklist,
    Kind::check,
    Kind::quote,
    Kind::paragraph,
    Kind::sort,
    Kind::reverseSort,
    Kind::reverse,
    Kind::unique,
    Kind::trim,
    Kind::tabsToSpaces,
    Kind::spacesToTabs,
    Kind::comment,
};

// Outside the text, or splitting a CR LF pair (one terminator, no place for a caret).
TEST(LineActions, SelectionsThatDoNotFitGiveNothing) {
    // Six units: the CR LF pair is at 1 and 2, so offset 2 lies inside a terminator, and 6 is the
    // last place a caret can be.
    const Text text = u"a\r\nb\nc";
    // The first seven leave the text: {5, 2} would end at 7, and for {INT64_MAX, 1} the sum of
    // location and length does not even fit in 64 bits, so a bounds check cannot rest on that sum.
    // The last three start or end at offset 2, between CR and LF.
    const TextRange outside[] = {{-1, 0},        {0, -1},        {7, 0}, {5, 2}, {INT64_MAX, 1},
                                 {1, INT64_MAX}, {INT64_MIN, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (const LineAction action : allActions) {
        for (const TextRange range : outside) {
            EXPECT_FALSE(Editing::change(action, text, range)) << range.location << "," << range.length;
            EXPECT_TRUE(Editing::changes(action, text, {range}).empty());
            // One range that does not fit makes the whole request give nothing; it is not dropped
            // while the others go ahead. The carets at 0 and 5 are valid by themselves and put the
            // bad range once last and once first.
            EXPECT_TRUE(Editing::changes(action, text, {{0, 0}, range}).empty());
            EXPECT_TRUE(Editing::changes(action, text, {range, {5, 0}}).empty());
        }
    }
}

TEST(LineActions, UnorderedOrOverlappingSelectionsGiveNothing) {
    const Text text = u"a\nb\nc";
    for (const LineAction action : allActions) {
        // Each of these ranges fits the text by itself, so it is their relation that must be
        // refused: first a caret at 4 followed by one at 0, then {2, 1}, which starts before {0,
        // 3} has ended.
        EXPECT_TRUE(Editing::changes(action, text, {{4, 0}, {0, 0}}).empty());
        EXPECT_TRUE(Editing::changes(action, text, {{0, 3}, {2, 1}}).empty());
    }
}

// Every edit that comes back applies to the text it was computed for, in ascending order without overlap,
// and leaves its selection inside the result, whatever the text and the selections.
TEST(LineActions, EditsApplyToGeneratedTexts) {
    // Chosen to collide: a lone CR followed by LF forms a pair, markers land in the middle of
    // lines, and the last two pieces are characters of two units each, so a random selection can
    // start or end inside one.
    const std::array<std::u16string_view, 20> pieces = {
        u"a",  u"B",   u"10",   u" ",    u"\t", u"\n", u"\r\n",  u"\r",   u"\u2028",  u"\u0085",
        u"- ", u"1. ", u"[ ] ", u"[x] ", u"# ", u"> ", u"<!-- ", u" -->", u"e\u0301", u"\U0001F600",
    };
    std::mt19937 random(20261217);
    for (int round = 0; round < 400; ++round) {
        Text text;
        const int length = std::uniform_int_distribution<int>(0, 24)(random);
        for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
        std::vector<TextRange> selections;
        const auto size = static_cast<int64_t>(text.size());
        // Each selection starts at or after the end of the one before, so the list is ascending
        // and free of overlap by construction. Selections may still touch, repeat the same caret
        // or fall inside a CR LF pair, in which case an empty result is a correct answer.
        for (int64_t at = 0, count = std::uniform_int_distribution<int>(1, 4)(random); count > 0 && at <= size;
             --count) {
            const int64_t location = std::uniform_int_distribution<int64_t>(at, size)(random);
            const int64_t length =
                random() % 2 ? 0 : std::uniform_int_distribution<int64_t>(0, size - location)(random);
            // About half the lengths are 0, so that carets and real selections are mixed in one
            // list.
            selections.push_back({location, length});
            at = location + length;
        }
        for (const LineAction action : allActions) {
            const std::vector<TextEdit> edits = Editing::changes(action, text, selections);
            // Holds the action, the text and the marked selections, which is enough to turn a
            // failure into a new row of the tables.
            const std::string context = "action " + std::to_string(static_cast<int>(action.kind())) + " on " +
                                        testing::PrintToString(text) + " " +
                                        testing::PrintToString(SelectionMarkup::render({text, selections}));
            // An empty list of edits has to apply as well, so actions that do nothing need no
            // special case.
            EXPECT_TRUE(SelectionMarkup::apply(text, edits)) << context;
            for (const TextEdit& edit : edits) {
                // The length of the text after this edit alone. If an edit puts 4 units in place
                // of none in a text of 2, the result has 6 units and the edit's selection may end
                // at 6 at the latest.
                const int64_t result = size - edit.range.length + static_cast<int64_t>(edit.replacement.size());
                EXPECT_GE(edit.selection.location, 0) << context;
                EXPECT_GE(edit.selection.length, 0) << context;
                EXPECT_LE(edit.selection.end(), result) << context;
            }
        }
    }
}

}  // namespace
