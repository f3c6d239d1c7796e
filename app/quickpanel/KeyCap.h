#pragma once

#include <QAbstractButton>

// One key of the keyboard map: its label, the caption of the command it runs in the layer shown, lit when it is
// part of the chord shown, dimmed when it runs nothing. A button that never takes the focus.
class KeyCap final : public QAbstractButton {
    Q_OBJECT

public:
    KeyCap(QString key, QString label, QWidget* parent);

    const QString& key() const { return key_; }
    const QString& label() const { return label_; }
    // The chord this key stands for in the layer shown.
    const QString& chord() const { return chord_; }
    const QString& caption() const { return caption_; }
    bool isLit() const { return lit_; }

    // `bound` is the title of the command the chord runs, empty for none.
    void show(const QString& chord, const QString& bound, const QString& caption, bool lit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawText(QPainter& painter, const QString& text, double size, double middle, bool bold) const;

    QString key_;
    QString label_;
    QString chord_;
    QString caption_;
    bool lit_ = false;
};
