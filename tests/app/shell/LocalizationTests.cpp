/*
 * Checks that the titles in the menus and the extra command table have Korean texts, and how
 * lookups behave when there is none. text and english fall back to the string they were given,
 * while korean returns an empty string, which is what the coverage test looks for.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/Application.h"
#include "shell/Block.h"
#include "shell/ExtraCommand.h"
#include "shell/Localization.h"

namespace {

TEST(Localization, EveryMenuAndCommandTitleHasAKoreanTitle) {
    Application application;
    application.makeMenu();
    QStringList titles;
    for (const QMenu* menu : application.menus()) titles.append(menu->property("englishTitle").toString());
    forEachItem(application.menus(), [&titles](QMenu* menu, QAction* item) {
        // Adds the title of the menu holding the item, which also brings in submenu titles; the
        // repeats this causes are removed below.
        titles.append(menu->property("englishTitle").toString());
        if (!item->isSeparator()) titles.append(englishTitle(item));
    });
    // Added by hand because the menu as built holds Enter Full Screen instead.
    titles.append("Exit Full Screen");
    for (const ExtraCommand& row : ExtraCommand::all()) titles.append(row.title);
    titles.removeDuplicates();
    titles.removeAll("Quillory");  // the product name stays as it is
    for (const QString& title : titles) EXPECT_FALSE(Localization::korean(title).isEmpty()) << title.toStdString();
}

TEST(Localization, WithoutATranslationTheEnglishTextShows) {
    EXPECT_EQ(Localization::text("Copy"), "Copy") << "the test runs without the Korean table installed";
    EXPECT_EQ(Localization::text("A text nobody translated"), "A text nobody translated");
    EXPECT_EQ(Localization::korean("A text nobody translated"), "");
}

TEST(Localization, ATranslationLeadsBackToItsEnglishText) {
    (void)Localization::text("Toggle Sidebar");
    EXPECT_EQ(Localization::korean("Toggle Sidebar"), "사이드바 보기/숨기기");
    EXPECT_EQ(Localization::english("사이드바 보기/숨기기"), "Toggle Sidebar");
    EXPECT_EQ(Localization::english("Toggle Sidebar"), "Toggle Sidebar");
    // An unknown text comes back as it is, just like one that is already English.
    EXPECT_EQ(Localization::english("모르는 말"), "모르는 말");
}

}  // namespace
