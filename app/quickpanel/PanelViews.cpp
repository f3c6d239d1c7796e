/*
 * Creates the quick panel's widgets on one card, measures their texts, places them and colours
 * them. For a layout, measure() fills the Input of PanelGeometry::compute(), and place() applies
 * the rectangles that come back. The tab-only views are created only in tabbed modes and the
 * keyboard map only on request, so the methods test these for null. updateColors() writes the
 * colours into palettes and has to run again when the appearance or the lookup state changes.
 */
#include "quickpanel/PanelViews.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

#include "quickpanel/PanelColors.h"
#include "quickpanel/PanelSurface.h"
#include "quickpanel/PanelTab.h"
#include "quickpanel/QuickModes.h"
#include "quickpanel/ResultList.h"
#include "quickpanel/SearchField.h"
#include "quickpanel/ShortcutMap.h"
#include "shell/CommandRegistry.h"
#include "shell/Localization.h"

namespace {

// Sizes are in pixels, not points, to match the logical pixels of the panel's geometry.
QFont sized(const QWidget& widget, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = widget.font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* label(QWidget* parent, int pixels, QFont::Weight weight, Qt::Alignment alignment, const QString& text = {}) {
    auto* made = new QLabel(text, parent);
    made->setFont(sized(*made, pixels, weight));
    made->setAlignment(alignment | Qt::AlignVCenter);
    made->setTextInteractionFlags(Qt::NoTextInteraction);
    return made;
}

// The chord of the menu item that opens a tabbed mode, for its tab's title.
QString opener(const QList<MenuCommand>& catalog, CommandId id) {
    // Entries without a menu item are skipped before their id is asked for; the first match wins.
    for (const MenuCommand& command : catalog)
        if (command.item && CommandRegistry::idOf(command.item) == id) return MenuCommand::shortcut(command.item);
    // With an empty shortcut the tab shows its title alone.
    return {};
}

// Changes one role in a copy of the widget's palette, so colours set earlier for other roles
// survive. Null is accepted, which lets callers pass views that this mode doesn't have.
void setColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

}  // namespace

PanelViews::PanelViews(QWidget& panel, QuickMode mode, const QList<MenuCommand>& catalog) {
    const bool tabbed = hasTabs(mode);
    card = new PanelSurface(&panel);
    if (tabbed) {
        // The command role is the Ctrl key here, which also switches the tabs: Super+Tab belongs to the desktops.
        switchHint = label(card, 11, QFont::Medium, Qt::AlignRight,
                           Localization::text("%1  Switch").arg(QStringLiteral("Ctrl+Tab")));
        mapHint =
            label(card, 11, QFont::Normal, Qt::AlignRight, Localization::text("Click a key to look up a command"));
        mapToggle = new QToolButton(card);
        mapToggle->setText(Localization::text("Editing keymap"));
        mapToggle->setFont(sized(*mapToggle, 12, QFont::DemiBold));
        mapToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        mapToggle->setAutoRaise(true);
        mapToggle->setFocusPolicy(Qt::NoFocus);
        mapToggle->setIconSize(QSize(12, 12));
        mapToggle->setCursor(Qt::PointingHandCursor);
    }
    input = new SearchField(card);
    input->setFont(sized(*input, 17));
    icon = new QLabel(card);
    badge = label(card, 12, QFont::Medium, Qt::AlignLeft);
    divider = new QWidget(card);
    // The divider has no painting of its own: its line is the background, filled with the Window
    // colour that updateColors() sets.
    divider->setAutoFillBackground(true);
    list = new ResultList(card);
    empty = label(card, 14, QFont::Normal, Qt::AlignHCenter);
    footer = label(card, 11, QFont::Normal, Qt::AlignLeft, QuickModes::footerHint(QuickMode::commands));
    count = label(card, 11, QFont::Medium, Qt::AlignRight);
    if (tabbed) {
        // The order matters: place() pairs the tabs with geometry.tabs by index, and index 0 is
        // the left one.
        tabs[0] = new PanelTab(QuickMode::commands, opener(catalog, CommandId::commandPalette), card);
        tabs[1] = new PanelTab(QuickMode::shortcuts, opener(catalog, CommandId::keyboardShortcuts), card);
        listen = new QPushButton(Localization::text("Try a shortcut"), card);
        listen->setFocusPolicy(Qt::NoFocus);
        listen->setFont(sized(*listen, 12));
        listen->setToolTip(Localization::text("Press a shortcut to look up its command without running it."));
    }
}

// Made on the first call and reused afterwards; a later call ignores its catalog. A map created
// after place() has run has no position until place() runs again, and Qt keeps a child added to a
// visible parent hidden until it is shown.
ShortcutMap* PanelViews::makeKeymap(const QList<MenuCommand>& catalog) {
    if (!keymap) {
        keymap = new ShortcutMap(catalog, card);
        keymap->setFont(card->font());
    }
    return keymap;
}

// Reads the texts as they are now, so the badge's text has to be set before this call and a new
// text needs a new layout. The widths of the change and reset buttons keep their default of zero,
// for which compute() reserves no room; a caller that shows those buttons fills them in.
PanelGeometry::Input PanelViews::measure(QSize panel, QuickMode mode, bool showMap, int results,
                                         bool badgeHidden) const {
    PanelGeometry::Input measured;
    measured.panel = panel;
    measured.mode = mode;
    measured.showMap = showMap;
    measured.results = results;
    measured.badgeHidden = badgeHidden;
    // Advances are fractional; rounding up keeps the last letter from being cut off, so 40.2
    // becomes 41.
    measured.badgeWidth = int(std::ceil(QFontMetricsF(badge->font()).horizontalAdvance(badge->text())));
    measured.fieldHeight = input->sizeHint().height();
    // Views this mode lacks leave the defaults of the Input in place: 82 for the hint, 0 for the
    // lookup button and the map toggle.
    if (switchHint)
        measured.switchHintWidth =
            int(std::ceil(QFontMetricsF(switchHint->font()).horizontalAdvance(switchHint->text())));
    if (listen) measured.listenWidth = listen->sizeHint().width();
    if (mapToggle) measured.mapToggleWidth = mapToggle->sizeHint().width();
    return measured;
}

// Applies a computed layout as it is. Apart from the footer and the count it moves views without
// showing or hiding them, so the visibility of the map, its toggle and its hint is decided
// elsewhere.
void PanelViews::place(const PanelGeometry& geometry) {
    card->setGeometry(geometry.card);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->setGeometry(geometry.tabs[i]);
    if (switchHint) switchHint->setGeometry(geometry.switchHint);
    list->setGeometry(geometry.scroll);
    icon->setGeometry(geometry.icon);
    if (listen) listen->setGeometry(geometry.listen);
    if (mapToggle) mapToggle->setGeometry(geometry.mapToggle);
    if (mapHint) mapHint->setGeometry(geometry.mapHint);
    if (keymap) keymap->setGeometry(geometry.map);
    badge->setGeometry(geometry.badge);
    input->setGeometry(geometry.input);
    divider->setGeometry(geometry.divider);
    empty->setGeometry(geometry.empty);
    footer->setGeometry(geometry.footer);
    count->setGeometry(geometry.count);
    // Both share one flag because they lie in the same strip, which compute() drops when the map
    // is shown in a low panel.
    footer->setVisible(geometry.footerShown);
    count->setVisible(geometry.footerShown);
}

void PanelViews::updateColors(bool dark) {
    const QColor secondary = PanelColors::secondaryLabel(dark);
    for (QWidget* each : std::initializer_list<QWidget*>{badge, empty, footer, count, switchHint, mapHint})
        setColor(each, QPalette::WindowText, secondary);
    // The views that change while the panel is open paint the card's colour under them: a change repaints the
    // view alone, never the editor under the panel.
    const QColor surface = PanelColors::card().resolve(dark);
    setColor(input, QPalette::Base, surface);
    // A scroll area draws its contents in the viewport, so the background colour belongs there,
    // and so does the update at the end.
    setColor(list->viewport(), QPalette::Base, surface);
    for (QWidget* each : std::initializer_list<QWidget*>{icon, badge, empty, footer, count, switchHint, mapHint}) {
        // setColor() copes with null, but the call to setAutoFillBackground() doesn't.
        if (!each) continue;
        each->setAutoFillBackground(true);
        setColor(each, QPalette::Window, surface);
    }
    setColor(input, QPalette::Text, PanelColors::label(dark));
    setColor(input, QPalette::PlaceholderText, secondary);
    setColor(divider, QPalette::Window, PanelColors::separator(dark));
    if (mapToggle) setColor(mapToggle, QPalette::ButtonText, secondary);
    // The normal colour is read from the card, not from the button: after a lookup the button's
    // own palette still holds the orange written here, and it would never change back.
    if (listen)
        setColor(listen, QPalette::ButtonText,
                 lookingUp ? PanelColors::systemOrange().resolve(dark)
                           : listen->parentWidget()->palette().color(QPalette::ButtonText));
    // The card and the tabs look up their colours while painting, not in the roles set above, so
    // they need a repaint to pick up a new appearance.
    card->update();
    for (PanelTab* tab : tabs)
        if (tab) tab->update();
    if (keymap) keymap->update();
    list->viewport()->update();
}
