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

PanelTab::PanelTab(QuickMode mode, const QString& shortcut, QWidget* parent) : QRadioButton(parent), mode_(mode) {
    QString title = Localization::text(QuickModes::title(mode));
    if (!shortcut.isEmpty()) title += QStringLiteral("   ") + KeyNames::render(shortcut);
    setText(title);
    setAccessibleName(title);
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
        state.checked = true;
        QAccessibleStateChangeEvent changed(this, state);
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

void PanelTab::nextCheckState() {
    // The panel decides which tab is on (chooseTab); a click only asks.
}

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
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const int content = int(std::ceil(metrics.horizontalAdvance(text()))) + contentExtra;
    const int inset = std::max(int(std::floor((width() - content) * 0.5)), 3);
    const QRect area = rect().adjusted(inset, 0, -inset, 0);
    const int iconTop = (height() - symbolSize) / 2;
    painter.drawPixmap(area.left() + iconInset, iconTop,
                       PanelColors::symbol(QString::fromLatin1(QuickModes::symbol(mode_)), tint, symbolSize,
                                           devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(tint);
    const QRect titleArea = area.adjusted(titleInset, 0, 0, 0);
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, titleArea.width()));
}
