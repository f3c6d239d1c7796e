/*
 * Tests the editing functions, which take a text and ranges and return edits as values without
 * changing the text. Typing, line lookup and marker toggling are checked mostly by tables. Batch
 * folding is checked by tables and by random edits compared with a plain string, to which the same
 * edits are applied from last to first. An edit's range and selection are given as if it were
 * alone in the original text, and batch shifts the selections by the growth of earlier edits.
 */
#include <EditorCore/Editing.h>
#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace EditorCore;

namespace {

// The largest offset, used to show that sums of location and length do not overflow.
constexpr int64_t maxOffset = std::numeric_limits<int64_t>::max();

// Applies one replacement to a copy. The range must lie within the text: a negative value would
// turn into a huge size_t, and a location past the end makes replace throw.
Text applied(const Text& text, TextRange range, const Text& replacement) {
    Text result = text;
    result.replace(static_cast<size_t>(range.location), static_cast<size_t>(range.length), replacement);
    return result;
}

}  // namespace

// type is given no text, so it cannot check the range. The caret is the location plus the inserted
// length, 3 + 2 = 5, whatever the length of the replaced range.
TEST(EditingType, ReplacesTheRangeAndLeavesACaretAfterTheText) {
    EXPECT_EQ(Editing::type(u"ab", {3, 2}), TextEdit({3, 2}, u"ab", TextRange{5, 0}));
    EXPECT_EQ(Editing::type(u"", {4, 0}), TextEdit({4, 0}, u"", TextRange{4, 0}));
}

// The plain sum maxOffset - 1 + 2 would overflow a signed integer, so the caret stops at
// maxOffset.
TEST(EditingType, KeepsTheCaretArithmeticDefinedForAnAbsurdRange) {
    EXPECT_EQ(Editing::type(u"ab", {maxOffset - 1, 0}).selection, (TextRange{maxOffset, 0}));
}

// The name becomes part of the test's name, so it must be unique within the table and hold only
// letters, digits and underscores. Ranges are written as location and length.
struct LinesCase {
    const char* name;
    Text text;
    TextRange range;
    TextRange expected;
};

class EditingLines : public testing::TestWithParam<LinesCase> {};

TEST_P(EditingLines, CoversWholeLines) {
    EXPECT_EQ(Editing::lines(GetParam().text, GetParam().range), GetParam().expected);
}

// A caret at 5 in the first text lies in the line that starts at 4 and has 4 units with its
// terminator. A negative location is clamped only after the end is worked out: {-5, 6} ends at 1,
// so just the first line is covered, not both. A range that ends right after a terminator does not
// pull in the next line.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditingLines,
    testing::Values(LinesCase{"caretInsideALine", u"one\ntwo\nthree", {5, 0}, {4, 4}},
                    LinesCase{"rangeOverTwoLines", u"one\ntwo\nthree", {1, 5}, {0, 8}},
                    LinesCase{"rangeEndingAfterATerminatorStopsThere", u"one\ntwo\n", {0, 4}, {0, 4}},
                    LinesCase{"lastLineWithoutTerminator", u"one\ntwo", {5, 1}, {4, 3}},
                    LinesCase{"caretAtTheEndAfterATerminatorIsEmpty", u"one\n", {4, 0}, {4, 0}},
                    LinesCase{"crLfIsOneTerminator", u"a\r\nb\r\n", {1, 1}, {0, 3}},
                    LinesCase{"caretBetweenCrAndLfBelongsToTheLine", u"a\r\nb", {2, 0}, {0, 3}},
                    LinesCase{"unicodeSeparators", u"a\u2028b\u0085c\u2029", {2, 1}, {2, 2}},
                    LinesCase{"emptyText", u"", {0, 0}, {0, 0}},
                    LinesCase{"negativeLocationClampsToTheStart", u"one\ntwo", {-5, 6}, {0, 4}},
                    LinesCase{"locationPastTheEndClampsToTheEnd", u"one\ntwo", {50, 3}, {4, 3}},
                    LinesCase{"lengthPastTheEndClampsToTheEnd", u"one\ntwo", {1, maxOffset}, {0, 7}},
                    LinesCase{"negativeLengthIsACaret", u"one\ntwo", {5, -3}, {4, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Long lines take the block-wise terminator search; a unit-by-unit reading of the text must agree.
TEST(EditingLines, AgreesWithAPlainScanOnLongLines) {
    std::mt19937 random(7);
    // The first 14 units are ordinary and the last 5 are terminators. The ordinary ones include
    // the direct neighbours of U+0085 and of the pair U+2028 and U+2029, which catch a range
    // comparison that is off by one.
    const Text units = u"abcdefgh \t\u0084\u0086\u2027\u202A\n\r\u0085\u2028\u2029";
    const auto terminator = [](char16_t c) {
        return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
    };
    for (int round = 0; round < 300; ++round) {
        Text text;
        const int length = std::uniform_int_distribution<int>(0, 120)(random);
        for (int i = 0; i < length; ++i) {
            // Mostly ordinary units, so that runs longer than a block are common.
            const bool rare = random() % 12 == 0;
            // Indices 14 to 18 pick a terminator, 0 to 13 an ordinary unit, so the order of the
            // string above matters.
            text.push_back(units[rare ? 14 + random() % 5 : random() % 14]);
        }
        for (int64_t caret = 0; caret <= length; ++caret) {
            int64_t start = caret;
            // Walks back until the unit before start is a terminator. The exception is a caret
            // between CR and LF: that CR does not end a line before the caret, so the walk goes on
            // past it. It can only apply at the first step, hence start == caret.
            while (start > 0 && !(terminator(text[start - 1]) && !(text[start - 1] == u'\r' && start == caret &&
                                                                   caret < length && text[caret] == u'\n'))) {
                --start;
            }
            int64_t end = caret;
            while (end < length && !terminator(text[end])) ++end;
            // The line includes its terminator, which is two units for CR LF and one otherwise.
            // The last line may have none.
            if (end < length) end += text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n' ? 2 : 1;
            if (caret == length) end = length;
            ASSERT_EQ(Editing::lines(text, {caret, 0}), (TextRange{start, end - start}))
                << "round " << round << " caret " << caret;
        }
    }
}

// The expected edit holds the replaced range, the new text and the selection after the edit. The
// name becomes part of the test's name.
struct WrapCase {
    const char* name;
    Text text;
    TextRange range;
    TextEdit expected;
};

class EditingWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(EditingWrap, TogglesTheMarkers) {
    EXPECT_EQ(Editing::wrap(GetParam().text, GetParam().range, u"**", u"**"), GetParam().expected);
}

// Markers directly around the range, or at both ends inside it, are removed; otherwise a pair is
// added. For the caret at 3 in "a****b", two units on either side match, so {1, 4} goes and the
// caret lands at 1. A selection of two units cannot hold two markers of two units each, so it is
// wrapped instead and shifted by the length of the opening marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditingWrap,
    testing::Values(
        WrapCase{
            "wrapsASelectionAndKeepsItSelected", u"a bold b", {2, 4}, TextEdit({2, 4}, u"**bold**", TextRange{4, 4})},
        WrapCase{"caretEndsBetweenTheMarkers", u"ab", {1, 0}, TextEdit({1, 0}, u"****", TextRange{3, 0})},
        WrapCase{"caretBetweenMarkersRemovesThem", u"a****b", {3, 0}, TextEdit({1, 4}, u"", TextRange{1, 0})},
        WrapCase{
            "markersAroundTheSelectionAreRemoved", u"**bold**", {2, 4}, TextEdit({0, 8}, u"bold", TextRange{0, 4})},
        WrapCase{"markersInsideTheSelectionAreStripped",
                 u"x **bold** y",
                 {2, 8},
                 TextEdit({2, 8}, u"bold", TextRange{2, 4})},
        WrapCase{"selectionOfOnlyTheMarkersIsStripped", u"****", {0, 4}, TextEdit({0, 4}, u"", TextRange{0, 0})},
        WrapCase{"selectionShorterThanBothMarkersWraps", u"**", {0, 2}, TextEdit({0, 2}, u"******", TextRange{2, 2})},
        WrapCase{"oneMarkerOutsideIsNotEnough", u"**bold*", {2, 4}, TextEdit({2, 4}, u"**bold**", TextRange{4, 4})},
        WrapCase{
            "markersAtTheTextEdgesDoNotReadOutside", u"bold", {0, 4}, TextEdit({0, 4}, u"**bold**", TextRange{2, 4})},
        WrapCase{"negativeRangeClampsToTheText", u"abc", {-3, 100}, TextEdit({0, 3}, u"**abc**", TextRange{2, 3})},
        WrapCase{"rangePastTheEndIsACaretAtTheEnd", u"abc", {10, 2}, TextEdit({3, 0}, u"****", TextRange{5, 0})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditingWrap, ComparesMarkersByCanonicalEquivalence) {
    // d with dot above then dot below, written in two canonically equivalent ways of equal length.
    const Text marker = u"\u1E0D\u0307";
    // Both spellings decompose to d, U+0323, U+0307. They are two units each, so a marker can be
    // compared with a slice of its own length.
    const Text written = u"\u1E0B\u0323";
    EXPECT_EQ(Editing::wrap(written + u"x" + written, {2, 1}, marker, marker), TextEdit({0, 5}, u"x", TextRange{0, 1}));
    // The same markers are now inside the selection instead of around it.
    EXPECT_EQ(Editing::wrap(written + u"x" + written, {0, 5}, marker, marker), TextEdit({0, 5}, u"x", TextRange{0, 1}));
    // A dot above alone is not equivalent to a dot below, so the text counts as unmarked and gets
    // a new pair.
    EXPECT_EQ(Editing::wrap(u"\u1E0Bx\u1E0B", {1, 1}, u"\u1E0D", u"\u1E0D").replacement, u"\u1E0Dx\u1E0D");
}

// A batch result holds the range in the old text, its replacement, and the selections in the new
// text.
TEST(EditingBatch, OneEditKeepsItsRangeReplacementAndSelection) {
    const auto result = Editing::batch({TextEdit({2, 3}, u"xy", TextRange{3, 1})}, u"0123456789");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (BatchResult{{2, 3}, u"xy", {{3, 1}}}));
}

// The range runs from 5 to 11. The untouched units 7 to 9, "hij", are copied between the two
// replacements. The first edit grows the text by one, so the caret at 10 moves to 11.
TEST(EditingBatch, FoldsEditsWithTheGapsBetweenThemAndShiftsSelections) {
    const Text text = u"abcdefghijklmnopqrst";
    const auto result =
        Editing::batch({TextEdit({5, 2}, u"XYZ", TextRange{5, 3}), TextEdit({10, 1}, u"", TextRange{10, 0})}, text);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (BatchResult{{5, 6}, u"XYZhij", {{5, 3}, {11, 0}}}));
}

TEST(EditingBatch, CaretsThatMeetAppearOnce) {
    // Deleting the unit before each of three carets in "abc" leaves all of them at 0.
    const auto result = Editing::batch({TextEdit({0, 1}, u"", TextRange{0, 0}), TextEdit({1, 1}, u"", TextRange{1, 0}),
                                        TextEdit({2, 1}, u"", TextRange{2, 0})},
                                       u"abc");
    ASSERT_TRUE(result);
    // The shifts are 0, -1 and -2, so the carets at 0, 1 and 2 land on the same place and are
    // merged.
    EXPECT_EQ(*result, (BatchResult{{0, 3}, u"", {{0, 0}}}));
}

TEST(EditingBatch, InsertionsAtOnePlaceKeepTheirOrder) {
    // An edit built without a selection selects its inserted text. Both start as {1, 1}, and the
    // second moves by the one unit inserted before it.
    const auto result = Editing::batch({TextEdit({1, 0}, u"x"), TextEdit({1, 0}, u"y")}, u"ab");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->replacement, u"xy");
    EXPECT_EQ(result->selections, (std::vector<TextRange>{{1, 1}, {2, 1}}));
}

// Edits that batch must refuse as a whole; the name becomes part of the test's name.
struct RejectedBatch {
    const char* name;
    std::vector<TextEdit> edits;
};

class EditingBatchRejects : public testing::TestWithParam<RejectedBatch> {};

TEST_P(EditingBatchRejects, GivesNoResult) { EXPECT_FALSE(Editing::batch(GetParam().edits, u"0123456789")); }

// Against ten units of text, edits must be in range, ordered and free of overlap. Selections are
// checked against the text after the edits: deleting one unit leaves 9, so a caret at 10 is
// refused. In the last case the first edit adds two units, and shifting a selection at maxOffset -
// 1 by 2 would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditingBatchRejects,
    testing::Values(RejectedBatch{"noEdits", {}}, RejectedBatch{"negativeLocation", {TextEdit({-1, 1}, u"x")}},
                    RejectedBatch{"locationPastTheEnd", {TextEdit({11, 0}, u"x")}},
                    RejectedBatch{"lengthPastTheEnd", {TextEdit({8, 3}, u"x")}},
                    RejectedBatch{"hugeLength", {TextEdit({1, maxOffset}, u"x")}},
                    RejectedBatch{"negativeLength", {TextEdit({5, -2}, u"x")}},
                    RejectedBatch{"secondStartsInsideTheFirst", {TextEdit({2, 4}, u"x"), TextEdit({3, 1}, u"y")}},
                    RejectedBatch{"unordered", {TextEdit({6, 1}, u"x"), TextEdit({2, 1}, u"y")}},
                    RejectedBatch{"laterLocationPastTheEnd", {TextEdit({2, 1}, u"x"), TextEdit({12, 0}, u"y")}},
                    RejectedBatch{"selectionBeforeTheText", {TextEdit({2, 1}, u"x", TextRange{-1, 0})}},
                    RejectedBatch{"selectionPastTheNewEnd", {TextEdit({2, 1}, u"", TextRange{10, 0})}},
                    RejectedBatch{"selectionLongerThanTheRest", {TextEdit({2, 1}, u"x", TextRange{8, 3})}},
                    RejectedBatch{"negativeSelectionLength", {TextEdit({2, 1}, u"x", TextRange{4, -1})}},
                    RejectedBatch{"selectionShiftOverflows",
                                  {TextEdit({0, 0}, u"xy"), TextEdit({1, 0}, u"", TextRange{maxOffset - 1, 0})}}),
    [](const auto& info) { return std::string(info.param.name); });

// Folding edits into one replacement must give what applying them one by one from the last gives.
TEST(EditingBatch, EqualsApplyingTheEditsFromLastToFirst) {
    std::mt19937 random(20261217);
    // The last character takes two units and units are drawn singly, so the texts can also hold
    // lone surrogate halves.
    const Text alphabet = u"ab\n\u00E9\U0001F600";
    for (int round = 0; round < 2000; ++round) {
        Text text;
        const int textLength = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < textLength; ++i) text.push_back(alphabet[random() % alphabet.size()]);

        std::vector<TextEdit> edits;
        int64_t cursor = 0;
        const int count = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < count && cursor <= textLength; ++i) {
            // Starting at the end of the previous edit keeps the edits ordered and apart, yet lets
            // them touch or insert at the same place.
            const int64_t location = std::uniform_int_distribution<int64_t>(cursor, textLength)(random);
            const int64_t length = std::uniform_int_distribution<int64_t>(0, textLength - location)(random);
            Text replacement(random() % 4, u"xyz\u2028"[random() % 4]);
            edits.emplace_back(TextRange{location, length}, replacement);
            cursor = location + length;
        }

        const auto result = Editing::batch(edits, text);
        ASSERT_TRUE(result) << "round " << round;
        Text expected = text;
        // From the last edit back, the earlier ranges still fit, because only text behind them has
        // changed.
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            expected = applied(expected, edit->range, edit->replacement);
        EXPECT_EQ(applied(text, result->range, result->replacement), expected) << "round " << round;
        // Each edit's selection (its inserted text) lands on that text in the result.
        std::vector<TextRange> selections;
        // Growth caused by the edits before the current one. It turns a location in the original
        // text into one in the result.
        int64_t delta = 0;
        for (const TextEdit& edit : edits) {
            const TextRange shifted{edit.selection.location + delta, edit.selection.length};
            EXPECT_EQ(expected.substr(static_cast<size_t>(shifted.location), static_cast<size_t>(shifted.length)),
                      edit.replacement);
            // Neighbouring selections that end up equal are kept once, as batch does; this happens
            // to carets left by deletions.
            if (selections.empty() || selections.back() != shifted) selections.push_back(shifted);
            delta += static_cast<int64_t>(edit.replacement.size()) - edit.range.length;
        }
        EXPECT_EQ(result->selections, selections) << "round " << round;
    }
}

// What the view does with a large document: fold the edits given only the text around them. On random edits
// with random selections (many of them outside that text), the result equals folding over the whole text, and
// applying it to a plain string equals applying the edits one by one from the last.
TEST(EditingBatch, GivenOnlyTheSpanOfItsEditsEqualsTheWholeText) {
    std::mt19937 random(4711);
    const Text alphabet = u"ab\n\u00E9\U0001F600";
    for (int round = 0; round < 3000; ++round) {
        Text text;
        const int textLength = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < textLength; ++i) text.push_back(alphabet[random() % alphabet.size()]);
        const auto length = static_cast<int64_t>(text.size());

        std::vector<TextEdit> edits;
        // A random start leaves text in front of the first edit, so the span is often smaller than
        // the text.
        int64_t cursor = std::uniform_int_distribution<int64_t>(0, length)(random);
        int64_t growth = 0;
        for (int i = std::uniform_int_distribution<int>(1, 5)(random); i > 0 && cursor <= length; --i) {
            const int64_t location = std::uniform_int_distribution<int64_t>(cursor, length)(random);
            // At most half of the rest is removed, which leaves room for later edits.
            const int64_t removed = std::uniform_int_distribution<int64_t>(0, (length - location) / 2)(random);
            Text replacement(random() % 3, u"xy\u2028"[random() % 3]);
            growth += static_cast<int64_t>(replacement.size()) - removed;
            // Selections anywhere in the result, some before the first edit or after the last.
            const int64_t selection = std::uniform_int_distribution<int64_t>(-2, length + 4)(random) - growth;
            edits.emplace_back(TextRange{location, removed}, replacement,
                               TextRange{selection, static_cast<int64_t>(random() % 3)});
            cursor = location + removed;
        }

        const std::optional<TextRange> span = Editing::batchSpan(edits, length);
        ASSERT_TRUE(span);
        const auto whole = Editing::batch(edits, text);
        // The slice comes with its offset and the full length, so edits and selections keep their
        // whole-text coordinates.
        const auto part =
            Editing::batch(edits, TextView(text).substr(span->location, span->length), span->location, length);
        // Both calls must also agree on refusing; such rounds have no result to apply and stop
        // here.
        ASSERT_EQ(part, whole) << "round " << round;
        if (!whole) continue;
        Text expected = text;
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            expected = applied(expected, edit->range, edit->replacement);
        EXPECT_EQ(applied(text, whole->range, whole->replacement), expected) << "round " << round;

        // A part that misses some of the span gives nothing rather than a wrong fold.
        if (span->length > 0) {
            // An empty span has no unit to leave out, hence the condition. The whole batch was
            // accepted above, so only the missing unit can cause the refusal.
            const TextView shorter = TextView(text).substr(span->location, span->length - 1);
            EXPECT_EQ(Editing::batch(edits, shorter, span->location, length), std::nullopt) << "round " << round;
        }
    }
}

// The span ends where the last edit's removed range ends, 5 + 2 = 7, so from 2 it is 5 units long.
// An insertion gives an empty span. No edits, or an edit outside the length, give none.
TEST(EditingBatch, SpanRunsFromTheFirstEditToTheEndOfTheLast) {
    EXPECT_EQ(Editing::batchSpan({TextEdit({2, 1}, u"x"), TextEdit({5, 2}, u"")}, 10), (TextRange{2, 5}));
    EXPECT_EQ(Editing::batchSpan({TextEdit({4, 0}, u"x")}, 10), (TextRange{4, 0}));
    EXPECT_EQ(Editing::batchSpan({}, 10), std::nullopt);
    EXPECT_EQ(Editing::batchSpan({TextEdit({8, 3}, u"")}, 10), std::nullopt);
    EXPECT_EQ(Editing::batchSpan({TextEdit({-1, 1}, u"")}, 10), std::nullopt);
}
