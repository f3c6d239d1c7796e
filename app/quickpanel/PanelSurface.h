#pragma once

#include <QPixmap>
#include <QWidget>

// The quick panel's floating card: a rounded surface with a border that keeps clicks on it from reaching the
// dimmed area around it, which closes the panel. Its soft shadow and its rounded corners are drawn by the panel
// beneath it; the card itself is opaque everywhere but in its corners, so that nothing under it is repainted when
// its contents or its size change.
class PanelSurface final : public QWidget {
    Q_OBJECT

public:
    static constexpr int radius = 13;

    explicit PanelSurface(QWidget* parent);

    // Draws the card's shadow on `painter` for a card at `frame`.
    static void paintShadow(QPainter& painter, const QRect& frame);
    // What the card at `frame` and its shadow cover.
    static QRect shadowed(const QRect& frame);
    // The card's rounded surface and border at `frame`.
    static void paintSurface(QPainter& painter, const QRect& frame, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
