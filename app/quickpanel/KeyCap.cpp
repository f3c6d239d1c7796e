/*
 * Draws one key of a keyboard as a button, with a label, an optional caption and a lit state.
 * show() stores what the key stands for, updates its tooltip and accessibility, and asks for a
 * repaint; paintEvent() then picks colours from that state and places the texts through
 * drawText(), which shrinks or omits what does not fit.
 */
#include "quickpanel/KeyCap.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/KeyNames.h"
#include "quickpanel/KeyboardLayout.h"
#include "quickpanel/PanelColors.h"

namespace {
constexpr int captionHeight = 28;   // keys lower than this show no caption
constexpr int smallKeyHeight = 18;  // keys lower than this use the small label
}  // namespace

KeyCap::KeyCap(QString key, QString label, QWidget* parent)
    : QAbstractButton(parent), key_(std::move(key)), label_(std::move(label)) {
    // Clicking a key leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setText(label_);
    setAccessibleName(label_);
}

void KeyCap::show(const QString& chord, const QString& bound, const QString& caption, bool lit) {
    chord_ = chord;
    caption_ = caption;
    const bool changedLit = lit != lit_;
    lit_ = lit;
    // An empty `bound` disables the key, removes its tooltip and returns its accessible name to
    // the plain label.
    setEnabled(!bound.isEmpty());
    const QString tip = bound.isEmpty() ? QString() : bound + QStringLiteral("   ") + KeyNames::render(chord);
    setToolTip(tip);
    setAccessibleName(tip.isEmpty() ? label_ : tip);
    // Sent only on a real change. The flag names which state changed, not its new value, so it is
    // true when the key goes dark too.
    if (changedLit) {
        QAccessible::State state;
        state.selected = true;
        QAccessibleStateChangeEvent event(this, state);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

// `middle` is the vertical centre of the text, not its baseline. The text is measured at the
// wanted size first, and nothing is drawn when fittedSize finds no size for it.
void KeyCap::drawText(QPainter& painter, const QString& text, double size, double middle, bool bold) const {
    QFont font = this->font();
    font.setPixelSize(int(std::round(size)));
    font.setWeight(bold ? QFont::Bold : QFont::Medium);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    const std::optional<double> fitted = KeyboardLayout::fittedSize(width, size, this->width());
    if (!fitted) return;
    font.setPixelSize(std::max(1, int(std::round(*fitted))));
    painter.setFont(font);
    // Measured again, since the fitted font may be smaller than the one the first width came from.
    const QFontMetricsF metrics(font);
    const double x = std::round((this->width() - metrics.horizontalAdvance(text)) / 2);
    // With an ascent of 12 and a descent of 4 the baseline lies 4 below the middle, which centres
    // the text's full height there.
    const double baseline = std::round(middle + (metrics.ascent() - metrics.descent()) / 2);
    painter.drawText(QPointF(x, baseline), text);
}

void KeyCap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkAppearance(palette());
    const bool highlighted = lit_ || isDown();
    QPainterPath shape;
    // Inset by half a pixel so that the outline, one pixel wide and centred on the path, stays
    // inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // Lit or pressed wins over enabled or disabled, here and for the text colour below.
    const QColor fill = highlighted   ? PanelColors::keyLit()
                        : isEnabled() ? PanelColors::keyEnabled().resolve(dark)
                                      : PanelColors::keyDisabled().resolve(dark);
    painter.fillPath(shape, fill);
    QColor stroke = PanelColors::label(dark);
    stroke.setAlphaF(0.09f);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(shape);

    const QColor text = highlighted   ? QColor(Qt::black)
                        : isEnabled() ? PanelColors::label(dark)
                                      : PanelColors::secondaryLabel(dark);
    // At a height of 28 the label is centred at 8.5 and the caption at 21.5; at 27 the caption
    // goes and the label returns to the middle.
    const bool withCaption = !caption_.isEmpty() && height() >= captionHeight;
    const double middle = height() / 2.0;
    painter.setPen(text);
    if (!label_.isEmpty())
        drawText(painter, label_, height() < smallKeyHeight ? 10 : 12.5, withCaption ? middle - 5.5 : middle, lit_);
    if (withCaption) {
        QColor faded = text;
        // Multiplied rather than set, so a text colour that is already translucent fades further.
        faded.setAlphaF(text.alphaF() * 0.87f);
        painter.setPen(faded);
        drawText(painter, caption_, 9, middle + 7.5, lit_);
    }
}
