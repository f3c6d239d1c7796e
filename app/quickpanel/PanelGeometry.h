#pragma once

#include <QRect>
#include <QSize>
#include <array>

#include "shell/QuickMode.h"

// Where every view of the quick panel goes, in logical pixels: the card in the panel's coordinates, everything
// else in the card's. A pure function of the panel's size, its mode and the sizes its texts need.
struct PanelGeometry {
    static constexpr int rowHeight = 38;
    static constexpr int maximumRows = 10;
    static constexpr int titleLeading = 41;  // where a row's title starts: the search text lines up with it

    struct Input {
        QSize panel;
        QuickMode mode = QuickMode::commands;
        bool showMap = true;
        int results = 0;
        int listenWidth = 0;       // the width the key lookup button needs
        int changeWidth = 0;       // the width the change-shortcut button needs
        int resetWidth = 0;        // the width the reset button needs
        int mapToggleWidth = 0;    // the width the keymap toggle needs
        int badgeWidth = 0;        // the width the mode badge needs
        int switchHintWidth = 82;  // the width the tab switch hint needs
        bool badgeHidden = true;
        int fieldHeight = 22;  // the height the search field needs
    };

    QRect card;
    std::array<QRect, 2> tabs;
    QRect switchHint;
    QRect scroll;
    QRect icon;
    QRect listen;
    QRect change;
    QRect reset;
    QRect mapToggle;
    QRect mapHint;
    QRect map;
    QRect badge;
    QRect input;
    QRect divider;
    QRect empty;
    QRect footer;
    QRect count;
    bool footerShown = true;
    int visibleRows = 1;
    int topMargin = 0;

    static PanelGeometry compute(const Input& input);
};
