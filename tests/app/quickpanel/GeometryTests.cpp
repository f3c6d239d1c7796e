// Where the quick panel's views go, and the keyboard map's keys.
#include <gtest/gtest.h>

#include "quickpanel/KeyboardLayout.h"
#include "quickpanel/PanelGeometry.h"
#include "quickpanel/ResultList.h"

namespace {

// Computes the panel's geometry for a window of this size. The badge is shown, and the widths of
// the badge and the listen button and the height of the field are fixed, so the tests' numbers
// depend only on the arguments.
PanelGeometry layout(int width, int height, QuickMode mode = QuickMode::files, int results = 50, bool showMap = true) {
    PanelGeometry::Input input;
    input.panel = QSize(width, height);
    input.mode = mode;
    input.results = results;
    input.showMap = showMap;
    input.badgeHidden = false;
    input.badgeWidth = 70;
    input.listenWidth = 100;
    input.fieldHeight = 22;
    return PanelGeometry::compute(input);
}

TEST(PanelGeometry, TheCardIsAtMostSixHundredFiftyWideInTheUpperMiddle) {
    EXPECT_EQ(layout(700, 800).card.width(), 650);
    // Below the 650 limit the card leaves 18 at either side: 500 - 2 * 18 = 464.
    EXPECT_EQ(layout(500, 800).card.width(), 464);
    EXPECT_EQ(layout(500, 800).card.left(), 18);
    EXPECT_EQ(layout(700, 400).card.top(), 12) << "3 % of a low window";
    EXPECT_EQ(layout(700, 800).card.top(), 48) << "7 % is 56: at most 48";
}

TEST(PanelGeometry, TheListShowsOneToTenRowsAndShrinksToItsResults) {
    // A row is 38 high, so three results take 3 * 38 = 114.
    EXPECT_EQ(layout(700, 800, QuickMode::files, 3).scroll.height(), 114);
    EXPECT_EQ(layout(700, 800, QuickMode::files, 50).visibleRows, 10);
    EXPECT_EQ(layout(700, 800, QuickMode::files, 0).scroll.height(), 38) << "the message shows in one row's room";
    // Even where the window has hardly any room, one row stays visible.
    EXPECT_EQ(layout(700, 150, QuickMode::files, 50).visibleRows, 1);
    const PanelGeometry files = layout(700, 800, QuickMode::files, 3);
    // QRect::bottom() is the last pixel inside the rectangle, so the edge is one further; the same
    // goes for right(). Below the list the card has 39 more.
    EXPECT_EQ(files.card.height(), files.scroll.bottom() + 1 + 39);
    EXPECT_EQ(files.input.left(), 5 + PanelGeometry::titleLeading) << "typed text lines up with the row titles";
    EXPECT_EQ(files.input.right() + 1, files.badge.left() - 8);
}

TEST(PanelGeometry, TheShortcutsShowTheMapAboveTheListAndDropTheFooterWhenLow) {
    const PanelGeometry tall = layout(700, 800, QuickMode::shortcuts);
    EXPECT_EQ(tall.map.height(), 190);
    EXPECT_EQ(tall.scroll.top(), tall.map.bottom() + 1 + 6);
    EXPECT_TRUE(tall.footerShown);
    // At a height of 340 the map and the footer do not both fit, and the footer gives way. Without
    // the map, in the next check, it is back.
    EXPECT_FALSE(layout(700, 340, QuickMode::shortcuts).footerShown);
    EXPECT_TRUE(layout(700, 340, QuickMode::shortcuts, 50, false).footerShown);
    EXPECT_EQ(layout(700, 800, QuickMode::shortcuts, 50, false).map.height(), 0);
    const PanelGeometry palette = layout(700, 800, QuickMode::commands);
    EXPECT_EQ(palette.tabs[1].left(), palette.tabs[0].right() + 1 + 4);
    EXPECT_LE(palette.tabs[1].right(), palette.switchHint.left());
}

TEST(ResultCell, TheTitleGetsTwoThirdsOfTheRoomWhenItNeedsItAndTheDetailTheRest) {
    const ResultDelegate::Cell roomy = ResultDelegate::layout(640, 100, 50, 60);
    // Keys 60 wide get a badge of 75, which ends 15 before the row's right edge.
    EXPECT_EQ(roomy.keys, QRect(640 - 15 - 75, 9, 75, 20));
    EXPECT_EQ(roomy.title.width(), 106) << "no more than it needs";
    EXPECT_EQ(roomy.detail.left(), 41 + 106 + 9);
    const ResultDelegate::Cell crowded = ResultDelegate::layout(640, 1000, 1000, 0);
    // Both texts want more than there is: of 640 - 15 - 58 = 567 the title gets 68 %, which is 385
    // after the cut to a whole number.
    EXPECT_EQ(crowded.title.width(), int(0.68 * (640 - 15 - 58)));
    // Chords are turned into key names joined by plus signs; texts that are no chord, such as a
    // line number or a heading level, pass through unchanged.
    EXPECT_EQ(ResultDelegate::badge("⇧⌘P"), "Ctrl+Shift+P");
    EXPECT_EQ(ResultDelegate::badge(":12"), ":12");
    EXPECT_EQ(ResultDelegate::badge("H2"), "H2");
}

TEST(KeyboardLayout, RowsSpanTheWidthWithGapsThatShrinkOnSmallMaps) {
    for (const auto& row : KeyboardLayout::rows()) {
        // Widths are in key units. Each row must add up to the same 15, or its last key would not
        // end at the map's right edge.
        double units = 0;
        for (const KeyboardLayout::Key& key : row) units += key.width;
        EXPECT_DOUBLE_EQ(units, 15);
    }
    const auto frames = KeyboardLayout::frames(QSize(616, 190));
    EXPECT_EQ(frames[0].front().left(), 0);
    EXPECT_EQ(frames[0].back().right() + 1, 616);
    EXPECT_EQ(frames[1].front().top() - frames[0].front().bottom() - 1, 4);
    const auto small = KeyboardLayout::frames(QSize(616, 120));
    // The gap between rows falls from 4 to 2 on the lower map, and the last row still ends exactly
    // at its height.
    EXPECT_EQ(small[1].front().top() - small[0].front().bottom() - 1, 2);
    EXPECT_EQ(small[4].back().bottom() + 1, 120);
}

TEST(KeyboardLayout, ATextTooWideShrinksDownToEightPointsThenIsLeftOut) {
    EXPECT_EQ(KeyboardLayout::fittedSize(20, 12.5, 40), 12.5);
    // Of the 40 there are 37 for the text. A text 50 wide at 12.5 points shrinks to 37 * 12.5 / 50
    // = 9.25, which is above the limit of 8.
    EXPECT_DOUBLE_EQ(*KeyboardLayout::fittedSize(50, 12.5, 40), 37 * 12.5 / 50);
    EXPECT_EQ(KeyboardLayout::fittedSize(100, 12.5, 40), std::nullopt) << "at 8 points still 64 wide";
}

}  // namespace
