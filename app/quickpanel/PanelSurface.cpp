#include "quickpanel/PanelSurface.h"

#include <qdrawutil.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "quickpanel/PanelColors.h"

namespace {

constexpr int shadowBlur = 21;
constexpr double shadowOpacity = 0.28;
constexpr int shadowOffset = 8;  // downwards
constexpr int shadowMargin = 2 * shadowBlur;

// A box blur of the alpha of a premultiplied image, three passes each way: close to a Gaussian.
void blur(QImage& image, int radius) {
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line(size_t(std::max(width, height)));
    const auto pass = [&](int count, int length, auto at) {
        for (int n = 0; n < count; ++n) {
            for (int i = 0; i < length; ++i) line[size_t(i)] = qAlpha(*at(n, i));
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += line[size_t(std::clamp(i, 0, length - 1))];
            for (int i = 0; i < length; ++i) {
                const int alpha = sum / (2 * radius + 1);
                *at(n, i) = qRgba(0, 0, 0, alpha);
                sum += line[size_t(std::min(i + radius + 1, length - 1))] - line[size_t(std::max(i - radius, 0))];
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(height, width, [&](int y, int x) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
        pass(width, height, [&](int x, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
    }
}

// The shadow of a small rounded card, drawn once; larger cards stretch its middle.
const QPixmap& shadowTile() {
    static const QPixmap tile = [] {
        // Corners of the radius plus a plain middle that stretches.
        const int inner = 2 * (PanelSurface::radius + 1) + 8;
        QImage image(inner + 2 * shadowMargin, inner + 2 * shadowMargin, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, int(255 * shadowOpacity)));
            painter.drawRoundedRect(QRectF(shadowMargin, shadowMargin, inner, inner), PanelSurface::radius,
                                    PanelSurface::radius);
        }
        blur(image, shadowBlur / 2);  // three box passes of half the radius: a Gaussian of the layer's spread
        return QPixmap::fromImage(image);
    }();
    return tile;
}

}  // namespace

PanelSurface::PanelSurface(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QRect PanelSurface::shadowed(const QRect& frame) {
    return frame.translated(0, shadowOffset).adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin) | frame;
}

void PanelSurface::paintShadow(QPainter& painter, const QRect& frame) {
    const int edge = shadowMargin + radius + 1;
    const QRect target =
        frame.translated(0, shadowOffset).adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin);
    qDrawBorderPixmap(&painter, target, QMargins(edge, edge, edge, edge), shadowTile());
}

void PanelSurface::paintSurface(QPainter& painter, const QRect& frame, bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, PanelColors::card().resolve(dark));
    painter.setPen(QPen(PanelColors::separator(dark), 1));
    painter.drawPath(shape);
    painter.restore();
}

void PanelSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkAppearance(palette());
    // The edges are painted over the card's own colour: with the panel's surface beneath, they blend alike.
    painter.fillRect(rect(), PanelColors::card().resolve(dark));
    paintSurface(painter, rect(), dark);
}

void PanelSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The corners are the panel's to paint (rounded, over what lies beneath); the rest is the card's alone.
    const int corner = radius + 1;
    QRegion shown(rect());
    for (const QPoint& at : {QPoint(0, 0), QPoint(width() - corner, 0), QPoint(0, height() - corner),
                             QPoint(width() - corner, height() - corner)})
        shown -= QRect(at, QSize(corner, corner));
    setMask(shown);
}

void PanelSurface::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PanelSurface::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void PanelSurface::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
