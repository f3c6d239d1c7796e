/*
 * Checks that ChangedSpan folds a series of edits into one replacement. Edits go to the span and
 * to a plain string side by side, and the final text is then rebuilt from the old text and that
 * one replacement. In a replacement, from and oldEnd index the old text, while from and newEnd
 * index the new one. A second test pins the state before edits, after restart, and after an edit
 * that does not fit.
 */
#include <EditorCore/ChangedSpan.h>
#include <gtest/gtest.h>

#include <random>

using namespace EditorCore;

namespace {

using Replacement = ChangedSpan::Replacement;

// Random series of edits against a plain string: the one replacement turns the text before them into the
// text after them, and covers no more than the edits touched.
TEST(ChangedSpan, OneReplacementStandsForAnySeriesOfEdits) {
    std::mt19937 random(16);
    for (int round = 0; round < 2000; ++round) {
        Text text(std::uniform_int_distribution<size_t>(0, 40)(random), u'a');
        for (char16_t& unit : text) unit = static_cast<char16_t>(u'a' + random() % 26);
        const Text before = text;
        ChangedSpan span(static_cast<int64_t>(text.size()));
        // The least start of an edit and the least number of units left behind its removed range.
        // Each is measured in the text as it stands at that edit, which works because units
        // outside both limits are never touched.
        int64_t lowest = static_cast<int64_t>(text.size());
        int64_t lowestTail = lowest;
        const int edits = std::uniform_int_distribution<int>(0, 6)(random);
        for (int n = 0; n < edits; ++n) {
            const auto size = static_cast<int64_t>(text.size());
            const int64_t at = std::uniform_int_distribution<int64_t>(0, size)(random);
            const int64_t removed = std::uniform_int_distribution<int64_t>(0, std::min<int64_t>(size - at, 5))(random);
            // Upper case against the lower-case start text, with a different letter for each edit,
            // so inserted units cannot pass for original ones.
            const Text added(std::uniform_int_distribution<size_t>(0, 5)(random), static_cast<char16_t>(u'A' + n));
            // The span hears of the edit in the coordinates the string has before it, so both
            // advance in step.
            span.add(at, removed, static_cast<int64_t>(added.size()));
            text.replace(static_cast<size_t>(at), static_cast<size_t>(removed), added);
            lowest = std::min(lowest, at);
            lowestTail = std::min(lowestTail, size - at - removed);
        }
        const std::optional<Replacement> replacement = span.replacement();
        ASSERT_TRUE(replacement.has_value());
        // An edit that removes nothing and adds nothing still counts as a change.
        EXPECT_EQ(span.changed(), edits > 0);
        EXPECT_EQ(span.length(), static_cast<int64_t>(text.size()));
        Text rebuilt = before;
        rebuilt.replace(static_cast<size_t>(replacement->from),
                        static_cast<size_t>(replacement->oldEnd - replacement->from),
                        text.substr(static_cast<size_t>(replacement->from),
                                    static_cast<size_t>(replacement->newEnd - replacement->from)));
        ASSERT_EQ(rebuilt, text) << "round " << round;
        if (edits > 0) {
            EXPECT_EQ(replacement->from, lowest);
            // The unchanged tail is compared by its length, since its offset moves with the edits.
            EXPECT_EQ(static_cast<int64_t>(before.size()) - replacement->oldEnd, lowestTail);
        }
    }
}

TEST(ChangedSpan, StartsEmptyAndRefusesEditsOutsideTheText) {
    ChangedSpan span(10);
    EXPECT_EQ(span.replacement(), (Replacement{10, 10, 10})) << "nothing changed: an empty replacement at the end";
    span.add(4, 2, 3);
    // Two units removed at 4 end at 6 in the old text, and the three added end at 7 in the new
    // one.
    EXPECT_EQ(span.replacement(), (Replacement{4, 6, 7}));
    span.restart(11);
    EXPECT_FALSE(span.changed());
    // The text is now 11 units long and the removal would end at 14.
    span.add(9, 5, 0);
    EXPECT_EQ(span.replacement(), std::nullopt) << "removing past the end: the edits do not fit this text";
    // A restart also clears the refused state.
    span.restart(3);
    EXPECT_EQ(span.replacement(), (Replacement{3, 3, 3}));
}

}  // namespace
