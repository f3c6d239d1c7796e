#pragma once

#include <QLineEdit>

// The quick panel's search field. It passes the panel's keys on as requests (Up, Down, Tab and the page keys move
// the selection, Return runs, Escape closes) and leaves every key alone while an input method composes text in
// it, so that composition is never broken.
class SearchField final : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchField(QWidget* parent = nullptr);

    // An input method is composing (marked) text in the field.
    bool isComposing() const { return composing_; }

Q_SIGNALS:
    void moveRequested(int delta);
    void runRequested();
    void closeRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Handles a key of the panel; false when the key is the field's own.
    bool handle(const QKeyEvent& event);

    bool composing_ = false;
};
