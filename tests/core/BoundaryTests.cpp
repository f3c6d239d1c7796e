// The rule for out-of-range input (Text.h), function by function: refused where the result can be absent,
// clamped where it cannot; offsets at the very ends of the text are inside it.

#include <EditorCore/EditorCore.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>

#include "Printers.h"

namespace EditorCore {
// Declared in EditorCore because GoogleTest finds a printer through the namespace of its argument.
// Only the length of the replacement is printed, so an "x" inserted at the end of the text reads
// "fold (5, 0) +1".
void PrintTo(const BatchResult& result, std::ostream* out) {
    *out << "fold ";
    PrintTo(result.range, out);
    *out << " +" << result.replacement.size();
}
// A toggle is represented by its range alone; no other difference would show in a comparison.
void PrintTo(const Toggle& toggle, std::ostream* out) { PrintTo(toggle.range, out); }
}  // namespace EditorCore

using namespace EditorCore;

namespace {

// Paired with a location above zero, this length overflows if the two are simply added, which is
// undefined for signed integers. {1, huge} therefore checks that the end is clamped without
// forming the sum.
constexpr int64_t huge = std::numeric_limits<int64_t>::max();
// The counterpart at the other end: subtracting from it or negating it overflows.
constexpr int64_t lowest = std::numeric_limits<int64_t>::min();

// Turns any result into text, so that ranges, edits, numbers and optionals fit into one table. An
// optional prints as "(nullopt)" or with its value in parentheses, so "((3, 2))" is a present
// range and "(3, 2)" a plain one.
template <typename T>
std::string shown(const T& value) {
    return testing::PrintToString(value);
}

TEST(OutOfRangeInput, IsRefusedWhereAResultCanBeAbsentAndClampedWhereNot) {
    // The offsets are a 0, b 1, line feed 2, c 3, d 4, and 5 is the end. The lines are (0, 3),
    // with its line feed, and (3, 2).
    const Text text = u"ab\ncd";  // five units, two lines
    // Each row pairs the printed result with the expected text. A clamped range is cut to the text
    // first: wrapping {4, 9} becomes wrapping (4, 1), which replaces "d" by three units and
    // selects it at 5. A negative length leaves only the line of the start, so {4, -2} gives (3,
    // 2). A refused range is not cut: {4, 2} would end at 6, beyond 5, and yields nothing, while
    // {5, 0} ends exactly at 5 and is accepted.
    const std::pair<std::string, std::string> cases[] = {
        // Always a result: clamped.
        {shown(Editing::lines(text, {-3, 1})), "(0, 3)"},
        {shown(Editing::lines(text, {9, 0})), "(3, 2)"},
        {shown(Editing::lines(text, {1, huge})), "(0, 5)"},
        {shown(Editing::lines(text, {lowest, 0})), "(0, 3)"},
        {shown(Editing::lines(text, {4, -2})), "(3, 2)"},
        {shown(Editing::wrap(text, {-1, 0}, u"*", u"*")), "edit (0, 0) +2 select (1, 0)"},
        {shown(Editing::wrap(text, {4, 9}, u"*", u"*")), "edit (4, 1) +3 select (5, 1)"},
        {shown(SelectionCommands::selectParagraph(text, {9, 0})), "(0, 5)"},
        {shown(SelectionCommands::selectParagraph(text, {-9, huge})), "(0, 5)"},
        {shown(TextLines::lineStart(text, huge)), "3"},
        {shown(TextLines::lineStart(text, -5)), "0"},
        {shown(TextLines::lineEnd(text, -5)), "3"},
        {shown(TextLines::contentsEnd(text, 99)), "5"},
        {shown(TextLines::contentsEnd(text, TextRange{2, huge})), "5"},
        {shown(TextLines::terminatorLength(text, -1)), "0"},
        {shown(TextLines::terminatorLength(text, 5)), "0"},
        {shown(TextLines::lineRange(text, {-1, huge})), "(0, 5)"},
        {shown(Graphemes::cluster(text, -1)), "(0, 1)"},
        {shown(Graphemes::cluster(text, 5)), "(5, 0)"},
        {shown(Graphemes::cluster(text, huge)), "(5, 0)"},
        {shown(Graphemes::nextBoundary(text, 99)), "5"},
        {shown(Graphemes::previousBoundary(text, -1)), "0"},
        {shown(Graphemes::isBoundary(text, lowest)), "true"},
        // A result that can be absent: refused.
        {shown(Editing::batch({TextEdit({4, 2}, u"x")}, text)), "(nullopt)"},
        {shown(Editing::batch({TextEdit({-1, 1}, u"x")}, text)), "(nullopt)"},
        {shown(Editing::batchSpan({TextEdit({4, 2}, u"x")}, 5)), "(nullopt)"},
        {shown(Editing::change(LineAction::Kind::duplicate, text, {6, 0})), "(nullopt)"},
        {shown(Editing::change(LineAction::Kind::duplicate, text, {2, -1})), "(nullopt)"},
        {shown(Editing::changes(LineAction::Kind::duplicate, text, {{0, 0}, {3, huge}}).size()), "0"},
        {shown(Markdown::lineRange(-1, text)), "(nullopt)"},
        {shown(Markdown::lineRange(2, text)), "(nullopt)"},
        {shown(Markdown::toggle(lowest, text)), "(nullopt)"},
        {shown(SelectionCommands::wordAround(text, 6)), "(nullopt)"},
        {shown(SelectionCommands::wordAround(text, -1)), "(nullopt)"},
        {shown(SelectionCommands::selectLine(text, {-1, 0})), "(nullopt)"},
        {shown(SelectionCommands::splitIntoLines(text, {0, 6}).size()), "0"},
        {shown(SelectionCommands::nextMatch(text, {{0, 6}})), "(nullopt)"},
        {shown(SelectionCommands::allMatches(text, {4, 2}).size()), "0"},
        {shown(Navigation::editTarget(text, -1)), "(nullopt)"},
        {shown(Navigation::lineNumber(text, 6)), "(nullopt)"},
        {shown(Templates::insertion(text, {0, 6}, u"x", u"x")), "(nullopt)"},
        {shown(Conversions::convert(text, {{0, 6}}, Conversion::upper).size()), "0"},
        // The ends of the text are inside it.
        {shown(SelectionCommands::wordAround(text, 5)), "((3, 2))"},
        {shown(SelectionCommands::selectLine(text, {5, 0})), "((3, 2))"},
        {shown(Navigation::lineNumber(text, 5)), "(1)"},
        {shown(Markdown::lineRange(1, text)), "((3, 2))"},
        {shown(Editing::batch({TextEdit({5, 0}, u"x")}, text)), "(fold (5, 0) +1)"},
    };
    // Rows count from 0, and a mismatch does not stop the loop, so one run reports every row that
    // differs.
    for (size_t row = 0; row < std::size(cases); ++row) EXPECT_EQ(cases[row].first, cases[row].second) << "row " << row;
}

}  // namespace
