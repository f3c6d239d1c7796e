/*
 * Renders an SVG resource and recolours it on request. The lookup checks that the resource exists
 * and hands its path to an icon engine, which keeps no pixmap, so an icon without a fixed colour
 * takes the palette's colour at the moment it is drawn.
 */
#include "shell/Icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Draws the black outline symbol in one colour at any size, so icons stay sharp on every screen.
class TintedIconEngine final : public QIconEngine {
public:
    TintedIconEngine(QString path, QColor color) : path_(std::move(path)), color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Renders in device pixels: a 16×16 rect at ratio 2 gets a 32×32 pixmap, drawn back into
        // 16×16.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, QIcon::Off));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        QSvgRenderer(path_).render(&painter, QRectF(QPointF(0, 0), size));
        // SourceIn keeps the alpha already drawn and replaces the colour, so the fill tints the
        // symbol with its soft edges and the background stays transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor color = color_.isValid() ? color_ : QApplication::palette().color(QPalette::WindowText);
        // Disabled wins even over a colour the caller chose.
        if (mode == QIcon::Disabled) color = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
        painter.fillRect(result.rect(), color);
        return result;
    }

    QIconEngine* clone() const override { return new TintedIconEngine(path_, color_); }

private:
    QString path_;
    QColor color_;
};

}  // namespace

QIcon Icons::named(const QString& name, const QColor& color) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    if (!QFile::exists(path)) qFatal("No icon named \"%s\"", qPrintable(name));
    return QIcon(new TintedIconEngine(path, color));
}
