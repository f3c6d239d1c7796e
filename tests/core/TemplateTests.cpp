#include <EditorCore/Navigation.h>
#include <EditorCore/Templates.h>
#include <gtest/gtest.h>

using namespace EditorCore;

namespace {

constexpr TextView table = u"| Name | Value |\n| --- | ---: |\n| Item | 1 |";
constexpr TextView flowchart = u"```mermaid\nflowchart LR\n  A[Input] --> B[Process] --> C[Output]\n```";

TEST(TemplateInsertion, StartsAnEmptyDocumentWithoutBlankLines) {
    const auto edit = Templates::insertion(u"", {0, 0}, table, u"Name");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->range, (TextRange{0, 0}));
    EXPECT_EQ(edit->replacement, u"| Name | Value |\n| --- | ---: |\n| Item | 1 |\n\n");
    EXPECT_EQ(edit->selection, (TextRange{2, 4}));
}

TEST(TemplateInsertion, UsesTheDocumentNewlineThroughout) {
    const Text text = u"# Title\r\nText\r\n";
    const auto edit = Templates::insertion(text, {7, 0}, flowchart, u"Input");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->replacement,
              u"\r\n\r\n```mermaid\r\nflowchart LR\r\n  A[Input] --> B[Process] --> C[Output]\r\n```\r\n");
    EXPECT_EQ(edit->selection, (TextRange{7 + 4 + 12 + 14 + 4, 5}));
}

// Blocks inserted one after another, or between paragraphs, stand one blank line apart: never more.
TEST(TemplateInsertion, AddsOnlyTheBlankLineThatIsMissing) {
    const struct {
        const char16_t* text;
        TextRange selected;
        const char16_t* replacement;
    } cases[] = {
        {u"a\n\nb", {1, 0}, u"\n\nT"},          // at the end of a line before a blank line
        {u"a\n\nb", {2, 0}, u"\nT\n"},          // on the blank line
        {u"a\n\nb", {3, 0}, u"T\n\n"},          // at the start of the next paragraph
        {u"a\n\n", {3, 0}, u"T\n\n"},           // after an earlier block, at the end
        {u"a\r\n\r\n\r\nb", {3, 0}, u"\r\nT"},  // after CR LF, before more blank lines
        {u"a\rb", {1, 0}, u"\r\rT\r"},          // a lone CR is a line break too
    };
    for (const auto& each : cases) {
        const auto edit = Templates::insertion(each.text, each.selected, u"T", u"T");
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->replacement, Text(each.replacement))
            << Text(each.text).size() << " at " << each.selected.location;
    }
}

TEST(TemplateInsertion, RepeatedUseKeepsOneBlankLineBetweenBlocks) {
    Text text = u"# Notes";
    for (int i = 0; i < 4; ++i) {
        const TextRange end{static_cast<int64_t>(text.size()), 0};
        const auto edit = Templates::insertion(text, end, u"- [ ] Task", u"nothing selected");
        ASSERT_TRUE(edit);
        text.replace(static_cast<size_t>(edit->range.location), static_cast<size_t>(edit->range.length),
                     edit->replacement);
    }
    EXPECT_EQ(text, u"# Notes\n\n- [ ] Task\n\n- [ ] Task\n\n- [ ] Task\n\n- [ ] Task\n\n");
}

TEST(TemplateInsertion, ReplacesTheSelectionAndSelectsTheFirstOccurrence) {
    const auto edit = Templates::insertion(u"ab cd", {3, 2}, u"Reference[^1]\n\n[^1]: Note", u"Reference");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->range, (TextRange{3, 2}));
    EXPECT_EQ(edit->replacement, u"\n\nReference[^1]\n\n[^1]: Note\n\n");
    EXPECT_EQ(edit->selection, (TextRange{5, 9}));
}

TEST(TemplateInsertion, PutsTheCaretAfterABlockWithoutItsSelection) {
    const auto edit = Templates::insertion(u"", {0, 0}, u"$$", u"E");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->selection, (TextRange{4, 0}));
}

TEST(TemplateInsertion, RefusesASelectionOutsideTheText) {
    EXPECT_EQ(Templates::insertion(u"ab", {1, 2}, table, u"Name"), std::nullopt);
    EXPECT_EQ(Templates::insertion(u"ab", {-1, 0}, table, u"Name"), std::nullopt);
}

TEST(NavigationEditTarget, EntersABlockAfterItsOpeningLine) {
    const Text text = u"text\n```swift\ncode\n```\n  ~~~ \n$$\n$$ x\r\nend";
    const std::pair<int64_t, std::optional<int64_t>> cases[] = {
        {0, 0},   // a paragraph line: its start
        {1, 14},  // an opening fence with a language: the start of the following line
        {2, 14},
        {3, 23},  // a closing fence is a fence line too
        {4, 30},  // a fence after indentation and before trailing spaces
        {5, 33},  // a math delimiter
        {6, 33},  // "$$" followed by more text is not a delimiter
        {7, 39},
        {8, std::nullopt},  // no such line
        {-1, std::nullopt},
    };
    for (const auto& [line, target] : cases) EXPECT_EQ(Navigation::editTarget(text, line), target) << line;
    EXPECT_EQ(Navigation::editTarget(u"```", 0), 3);  // a last line without terminator: its end
}

TEST(NavigationLineNumber, CountsTheLinesBeforeAnOffset) {
    const Text text = u"a\nb\r\nc\u2029";
    const std::pair<int64_t, std::optional<int64_t>> cases[] = {
        {0, 0},
        {1, 0},
        {2, 1},
        {3, 1},
        {4, 1},  // between CR and LF: the line the pair ends
        {5, 2},
        {6, 2},
        {7, 3},
        {8, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [offset, line] : cases) EXPECT_EQ(Navigation::lineNumber(text, offset), line) << offset;
    EXPECT_EQ(Navigation::lineNumber(u"", 0), 0);
}

}  // namespace
