#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QToolButton;

// A bar above the text that tells of something that happened to the document and offers what can be done about it
// ("“notes.md” was changed by another program." — Reload, Keep My Version). It waits for the user without blocking
// anything; choosing a button hides it and runs the button's work.
class NoticeBar final : public QFrame {
    Q_OBJECT

public:
    struct Choice {
        QString title;
        std::function<void()> run;
    };

    explicit NoticeBar(QWidget* parent = nullptr);

    // Shows `message` with a button for each choice; a closable bar also has a button that only hides it.
    void present(const QString& message, std::vector<Choice> choices, bool closable);
    void dismiss();
    QString message() const;
    // The buttons' titles, in order (the close button has none).
    QStringList choices() const;
    // Presses the button titled `title`, as a click does; false when there is none.
    bool choose(const QString& title);

Q_SIGNALS:
    // The close button hid the bar: the notice was read and needs no answer.
    void closed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QLabel* message_;
    QHBoxLayout* buttons_;
    QToolButton* close_;
    std::vector<Choice> choices_;
};
