#pragma once

#include <QRadioButton>

#include "shell/QuickMode.h"

// One of the two tabs of the command palette and the keyboard shortcuts: the mode's symbol and title with the
// shortcut that opens it, drawn by itself; announced as a radio button. It never takes the focus.
class PanelTab final : public QRadioButton {
    Q_OBJECT

public:
    PanelTab(QuickMode mode, const QString& shortcut, QWidget* parent);

    QuickMode mode() const { return mode_; }
    // On: tinted with the accent colour in semibold; off: secondary and medium.
    void activate(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override;

private:
    QFont titleFont() const;

    QuickMode mode_;
    QString title_;
    QString shortcut_;  // in this platform's key names
};
