/*
 * Computes the panel's layout from one Input without touching a widget. The height left after
 * margins, tabs and footer goes to the keyboard map first, then to whole result rows, and the
 * card's height follows from what they take. The header is laid out from right to left: buttons or
 * badge first, then the search field in the width that remains. Rectangles the mode doesn't use
 * stay empty.
 */
#include "quickpanel/PanelGeometry.h"

#include <algorithm>
#include <cmath>

PanelGeometry PanelGeometry::compute(const Input& input) {
    PanelGeometry g;
    const int width = input.panel.width();
    const int height = input.panel.height();
    const bool tabbed = hasTabs(input.mode);
    const bool shortcuts = input.mode == QuickMode::shortcuts;

    const int cw = std::min(width - 36, 650);
    const int tb = tabbed ? 42 : 0;
    if (tabbed) {
        // The tabs name their chords in words ("Ctrl+Shift+P"), longer than symbols: they take the room the switch
        // hint leaves, up to 264 each.
        const int hint = std::max(input.switchHintWidth, 82);
        g.switchHint = QRect(cw - 18 - hint, 18, hint, 16);
        // With a hint of 82 on a card 650 wide, each tab gets 263; on a very narrow card the
        // result would turn negative and is held at 0.
        const int tw = std::clamp(int(std::floor((g.switchHint.left() - 8 - 12 - 4) * 0.5)), 0, 264);
        for (int i = 0; i < 2; ++i) g.tabs[size_t(i)] = QRect(12 + i * (tw + 4), 10, tw, 32);
    }
    g.topMargin = std::min(int(std::floor(height * (height < 420 ? 0.03 : 0.07))), 48);
    g.footerShown = !(shortcuts && input.showMap && height < 350);
    const int fh = g.footerShown ? 39 : 7;
    const int xb = shortcuts ? 29 : 0;
    const int available = height - g.topMargin - tb - 70 - fh;
    // The 38 held back is one row: at height 400, 237 is available, the map gets 170 and one row
    // still fits under it.
    const int mh = shortcuts && input.showMap ? std::clamp(available - xb - 38, 0, 190) : 0;

    int rows = std::clamp((available - xb - mh) / rowHeight, 1, maximumRows);
    // Without results the list keeps the height of one row, which is where the empty message goes.
    rows = std::max(std::min(rows, input.results), 1);
    g.visibleRows = rows;
    const int lh = rows * rowHeight;

    const double y0 = 26.5 + tb;
    const int hb = 53 + tb;
    // The keyboard map lies under its toggle, above the list: the list starts below it.
    const int ly = hb + xb + 7 + mh;
    g.card = QRect(int(std::floor((width - cw) * 0.5)), g.topMargin, cw, ly + lh + fh);
    g.scroll = QRect(5, ly, cw - 10, lh);
    g.icon = QRect(18, int(y0 - 10.5), 21, 21);

    int bw = 0;
    if (shortcuts) {
        const int lw = input.listenWidth + 6;
        g.listen = QRect(cw - lw - 14, tb + 13, lw, 30);
        // The shortcut of the selected command is changed and reset beside the lookup.
        int left = g.listen.left();
        // A width of zero stands for no button: its rectangle stays null and the next one moves up
        // to the lookup button.
        if (input.resetWidth > 0) {
            left -= input.resetWidth + 10;
            g.reset = QRect(left, tb + 13, input.resetWidth + 6, 30);
        }
        if (input.changeWidth > 0) {
            left -= input.changeWidth + 10;
            g.change = QRect(left, tb + 13, input.changeWidth + 6, 30);
        }
        g.mapToggle = QRect(16, tb + 58, input.mapToggleWidth + 6, 22);
        g.mapHint = QRect(cw - 306, tb + 62, 288, 17);
        g.map = QRect(17, tb + 83, cw - 34, mh);
        // The badge's rectangle bounds the search field below, so here it spans the buttons: its
        // left edge comes out 4 before the leftmost button, and the field ends 8 before that.
        // right() is the last pixel inside, hence the 1.
        bw = g.listen.right() + 1 - left;
    } else if (!input.badgeHidden) {
        bw = std::min(input.badgeWidth + 3, 145);
    }
    g.badge = QRect(cw - 18 - bw, tb + 19, bw, 18);

    const int x = g.scroll.left() + titleLeading;
    const int y = int(std::round(y0 - input.fieldHeight / 2.0));  // halves away from zero
    g.input = QRect(x, y, g.badge.left() - 8 - x, input.fieldHeight);
    g.divider = QRect(1, hb, cw - 2, 1);
    g.empty = QRect(16, ly + 9, cw - 32, 22);
    g.footer = QRect(17, ly + lh + 10, cw - 100, 18);
    g.count = QRect(cw - 94, ly + lh + 10, 76, 18);
    return g;
}
