/*
 * Paints a radio button as a tab: symbol, title and shortcut, centred as one group. A click
 * doesn't change the checked state by itself; the owner reacts to it and calls activate() on the
 * tabs. That state then decides the fill, the tint and the font weight at the next paint. Text is
 * measured anew on each paint, because the title's width depends on its weight.
 */
#include "quickpanel/PanelTab.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/KeyNames.h"
#include "quickpanel/PanelColors.h"
#include "quickpanel/QuickModes.h"
#include "shell/Localization.h"

namespace {
constexpr int symbolSize = 16;
constexpr int iconInset = 8;
constexpr int titleInset = 30;
constexpr int contentExtra = 35;
}  // namespace

PanelTab::PanelTab(QuickMode mode, const QString& shortcut, QWidget* parent)
    : QRadioButton(parent),
      mode_(mode),
      title_(Localization::text(QuickModes::title(mode))),
      shortcut_(shortcut.isEmpty() ? QString() : KeyNames::render(shortcut)) {
    const QString text = shortcut_.isEmpty() ? title_ : title_ + QStringLiteral("   ") + shortcut_;
    setText(text);
    setAccessibleName(text);
    // Radio buttons under one parent exclude each other by default, and the checked one then
    // refuses to be unchecked: activate(false) would have no effect on it.
    setAutoExclusive(false);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QFont PanelTab::titleFont() const {
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(isChecked() ? QFont::DemiBold : QFont::Medium);
    return font;
}

void PanelTab::activate(bool on) {
    if (isChecked() != on) {
        setChecked(on);
        QAccessible::State state;
        // The event's state names what changed, not its new value, so checked is set when the tab
        // goes off too.
        state.checked = true;
        QAccessibleStateChangeEvent changed(this, state);
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

// The base class would check the button here. The clicked signal is still emitted without it.
void PanelTab::nextCheckState() {
    // The panel decides which tab is on (chooseTab); a click only asks.
}

// The base class accepts clicks where the style would put its indicator and label, which is not
// where this class paints them.
bool PanelTab::hitButton(const QPoint& position) const { return rect().contains(position); }

void PanelTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkAppearance(palette());
    const bool on = isChecked();
    if (on || isDown()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        QColor fill = PanelColors::systemOrange().resolve(dark);
        fill.setAlphaF(0.13f);
        painter.fillPath(shape, fill);
    }
    const QColor tint = on ? PanelColors::accent().resolve(dark) : PanelColors::secondaryLabel(dark);
    // The chord follows the title, smaller and lighter: in words it is longer than the title's symbols would be.
    const QFont font = titleFont();
    QFont chordFont = this->font();
    chordFont.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QFontMetricsF chordMetrics(chordFont);
    const QString gap = QStringLiteral("   ");
    const double titleWidth = metrics.horizontalAdvance(title_);
    const double chordWidth =
        shortcut_.isEmpty() ? 0 : metrics.horizontalAdvance(gap) + chordMetrics.horizontalAdvance(shortcut_);
    const int content = int(std::ceil(titleWidth + chordWidth)) + contentExtra;
    // Centres the group: a content of 185 in a tab 263 wide gives an inset of 39. Content wider
    // than the tab would make it negative, so it stops at 3 and the text is shortened instead.
    const int inset = std::max(int(std::floor((width() - content) * 0.5)), 3);
    const QRect area = rect().adjusted(inset, 0, -inset, 0);
    const int symbolTop = (height() - symbolSize) / 2;
    painter.drawPixmap(
        area.left() + iconInset, symbolTop,
        PanelColors::symbol(QString::fromLatin1(QuickModes::symbol(mode_)), tint, symbolSize, devicePixelRatioF()));
    QRect textArea = area.adjusted(titleInset, 0, 0, 0);
    painter.setFont(font);
    painter.setPen(tint);
    const QString title = metrics.elidedText(title_, Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, title);
    // elidedText() returns a title that fits unchanged, so a difference means it was cut and no
    // room is left for the shortcut.
    if (shortcut_.isEmpty() || title != title_) return;
    textArea.setLeft(textArea.left() + int(std::ceil(titleWidth + metrics.horizontalAdvance(gap))));
    QColor faded = tint;
    faded.setAlphaF(tint.alphaF() * 0.8f);
    painter.setFont(chordFont);
    painter.setPen(faded);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                     chordMetrics.elidedText(shortcut_, Qt::ElideRight, textArea.width()));
}
