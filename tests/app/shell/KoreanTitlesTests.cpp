#include <gtest/gtest.h>

#include <QFile>

#include "ShellTestSupport.h"
#include "shell/KoreanTitles.h"
#include "shell/MenuCommand.h"

namespace {

TEST(KoreanTitles, AreReadFromTheKoreanTranslationBothWays) {
    EXPECT_EQ(KoreanTitles::translations().value("Toggle Task Done"), "할 일 완료 표시 전환");
    EXPECT_EQ(KoreanTitles::englishTitles().value("할 일 완료 표시 전환"), "Toggle Task Done");
    EXPECT_FALSE(KoreanTitles::translations().contains("Dup.")) << "the keycaps have a table of their own";
    // Where one Korean title translates several English ones, the English one that sorts first.
    for (auto each = KoreanTitles::translations().cbegin(); each != KoreanTitles::translations().cend(); ++each)
        EXPECT_LE(KoreanTitles::englishTitles().value(each.value()), each.key());
}

TEST(KoreanTitles, DataThatIsNotACompiledTranslationGivesNone) {
    QFile file(":/translations/quillory_ko.qm");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray compiled = file.readAll();
    EXPECT_TRUE(KoreanTitles::read(compiled).has_value());
    EXPECT_FALSE(KoreanTitles::read(QByteArray("not a translation")).has_value());
    EXPECT_FALSE(KoreanTitles::read(compiled.left(compiled.size() - 7)).has_value()) << "cut short";
    QByteArray wrongMagic = compiled;
    wrongMagic[0] = 0;
    EXPECT_FALSE(KoreanTitles::read(wrongMagic).has_value());
}

TEST(KoreanTitles, AKoreanCategoryOrTitleFindsItsEnglishWordsAndSynonyms) {
    EXPECT_EQ(MenuCommand::aliases("할 일 완료 표시 전환"), MenuCommand::aliases("Toggle Task Done"));
    EXPECT_TRUE(MenuCommand::aliases("Toggle Task Done").contains("checkbox"));
}

}  // namespace
