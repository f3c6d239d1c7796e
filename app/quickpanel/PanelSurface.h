#pragma once

#include <QPixmap>
#include <QWidget>

// The quick panel's floating card: a rounded surface with a border that keeps clicks on it from reaching the
// dimmed area around it, which closes the panel. Its soft shadow is drawn by the panel beneath it.
class PanelSurface final : public QWidget {
    Q_OBJECT

public:
    static constexpr int radius = 13;

    explicit PanelSurface(QWidget* parent);

    // Draws the card's shadow on `painter` for a card at `frame`.
    static void paintShadow(QPainter& painter, const QRect& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
