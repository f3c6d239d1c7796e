/*
 * Checks the lookup tables between English and Korean titles in both directions, and that command
 * aliases come out the same from either language.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/KoreanTitles.h"
#include "shell/MenuCommand.h"

namespace {

TEST(KoreanTitles, AreReadFromTheKoreanTranslationBothWays) {
    EXPECT_EQ(KoreanTitles::translations().value("Toggle Task Done"), "할 일 완료 표시 전환");
    EXPECT_EQ(KoreanTitles::englishTitles().value("할 일 완료 표시 전환"), "Toggle Task Done");
    EXPECT_EQ(KoreanTitles::translations().value("Lines"), "줄") << "a menu";
    EXPECT_EQ(KoreanTitles::translations().value("Flowchart"), "순서도") << "an insertion";
    // contains tells a missing key from one with an empty value, which value alone would not.
    EXPECT_FALSE(KoreanTitles::translations().contains("Dup.")) << "the keycaps have a table of their own";
    // Where one Korean title translates several English ones, the English one that sorts first.
    for (auto each = KoreanTitles::translations().cbegin(); each != KoreanTitles::translations().cend(); ++each)
        EXPECT_LE(KoreanTitles::englishTitles().value(each.value()), each.key());
}

TEST(KoreanTitles, AKoreanCategoryOrTitleFindsItsEnglishWordsAndSynonyms) {
    // Both calls must give the same string, so a search finds the command whichever language its
    // title was passed in.
    EXPECT_EQ(MenuCommand::aliases("할 일 완료 표시 전환"), MenuCommand::aliases("Toggle Task Done"));
    EXPECT_TRUE(MenuCommand::aliases("Toggle Task Done").contains("checkbox"));
}

}  // namespace
