#pragma once

#include <QList>
#include <array>

#include "quickpanel/PanelGeometry.h"
#include "shell/MenuCommand.h"
#include "shell/QuickMode.h"

class PanelSurface;
class PanelTab;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class ResultList;
class SearchField;
class ShortcutMap;

// The views of a quick panel, made in code on its card: the search field with its icon and mode badge, the list,
// the empty-state message, the footer of key hints with the result count, and in the tabbed modes the two tabs,
// the switch hint, the key lookup button and the keyboard map's toggle and hint. The panel owns the behaviour.
struct PanelViews {
    PanelViews(QWidget& panel, QuickMode mode, const QList<MenuCommand>& catalog);

    // The sizes the texts need and the panel's state, for the geometry.
    PanelGeometry::Input measure(QSize panel, QuickMode mode, bool showMap, int results, bool badgeHidden) const;
    void place(const PanelGeometry& geometry);
    // The colours of the panel's appearance.
    void updateColors(bool dark);
    // Makes the keyboard map on first need.
    ShortcutMap* makeKeymap(const QList<MenuCommand>& catalog);

    PanelSurface* card;
    SearchField* input;
    QLabel* icon;
    QLabel* badge;
    QWidget* divider;
    ResultList* list;
    QLabel* empty;
    QLabel* footer;
    QLabel* count;
    std::array<PanelTab*, 2> tabs{};
    QLabel* switchHint = nullptr;
    QPushButton* listen = nullptr;
    QPushButton* change = nullptr;  // gives the selected command the next chord pressed
    QPushButton* reset = nullptr;   // its menu resets the selected command's chord or all of them
    QToolButton* mapToggle = nullptr;
    QLabel* mapHint = nullptr;
    ShortcutMap* keymap = nullptr;
    bool lookingUp = false;  // the key lookup button shows "Press keys…"
};
