/*
 * Checks a TextEdit's selection: by default it covers the replacement, so its length is 3 here,
 * not the range's 2.
 */
#include <EditorCore/Text.h>
#include <gtest/gtest.h>

using namespace EditorCore;

TEST(TextEdit, SelectsTheReplacementWhenNoSelectionIsGiven) {
    const TextEdit edit({3, 2}, u"abc");
    EXPECT_EQ(edit.selection, (TextRange{3, 3}));
}

TEST(TextEdit, KeepsAGivenSelection) {
    const TextEdit edit({3, 2}, u"abc", TextRange{6, 0});
    EXPECT_EQ(edit.selection, (TextRange{6, 0}));
}
