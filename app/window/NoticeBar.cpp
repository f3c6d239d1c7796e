/*
 * Shows one notice at a time in a bar that starts hidden, with its row of buttons rebuilt for each
 * notice. present() stores the choices and makes the buttons; a click hides the bar and then runs
 * the choice at that button's index. Hiding leaves the text and choices in place, so message()
 * checks for a hidden bar while choices() still lists the last titles.
 */
#include "window/NoticeBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "shell/Localization.h"

NoticeBar::NoticeBar(QWidget* parent)
    : QFrame(parent), message_(new QLabel), buttons_(new QHBoxLayout), close_(new QToolButton) {
    setObjectName(QStringLiteral("noticeBar"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    row->addWidget(message_, 1);
    buttons_->setSpacing(6);
    row->addLayout(buttons_);
    close_->setAutoRaise(true);
    close_->setText(QStringLiteral("✕"));
    close_->setToolTip(Localization::text("Close"));
    close_->setAccessibleName(Localization::text("Close"));
    connect(close_, &QToolButton::clicked, this, [this] {
        dismiss();
        Q_EMIT closed();
    });
    row->addWidget(close_);
    applyColors();
    hide();
}

void NoticeBar::present(const QString& message, std::vector<Choice> choices, bool closable) {
    while (QLayoutItem* item = buttons_->takeAt(0)) {
        // Taking an item out of the layout hands it over without its widget, so both are deleted
        // here.
        delete item->widget();
        delete item;
    }
    choices_ = std::move(choices);
    message_->setText(message);
    for (size_t index = 0; index < choices_.size(); ++index) {
        auto* button = new QPushButton(choices_[index].title);
        // Reached with Tab from the bar, never taking the focus from the text by itself.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] {
            // Copied before it runs, since the work may present another notice and so replace
            // choices_.
            const std::function<void()> run = choices_[index].run;
            dismiss();
            if (run) run();
        });
        buttons_->addWidget(button);
    }
    close_->setVisible(closable);
    show();
}

void NoticeBar::dismiss() { hide(); }

// Asks isHidden() rather than isVisible(), so a bar shown inside a window not yet on screen still
// gives its text.
QString NoticeBar::message() const { return isHidden() ? QString() : message_->text(); }

QStringList NoticeBar::choices() const {
    QStringList titles;
    for (const Choice& choice : choices_) titles << choice.title;
    return titles;
}

bool NoticeBar::choose(const QString& title) {
    for (int index = 0; index < buttons_->count(); ++index) {
        auto* button = qobject_cast<QPushButton*>(buttons_->itemAt(index)->widget());
        if (button && button->text() == title) {
            button->click();
            return true;
        }
    }
    return false;
}

void NoticeBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && !property("colouring").toBool()) applyColors();
    QFrame::changeEvent(event);
}

void NoticeBar::applyColors() {
    // A pale tint of the selection colour over the window colour: noticeable in either appearance, never loud.
    setProperty("colouring", true);
    // Starts from the parent's palette, as the bar's own already holds the tint and would be
    // tinted again.
    QPalette colours = parentWidget() ? parentWidget()->palette() : palette();
    const QColor window = colours.color(QPalette::Window);
    const QColor accent = colours.color(QPalette::Highlight);
    // Whole-number percentages: with part 18, a window channel of 255 and an accent channel of 0
    // give 255 * 82 / 100 = 209.
    const auto mix = [&](int part) {
        return QColor((window.red() * (100 - part) + accent.red() * part) / 100,
                      (window.green() * (100 - part) + accent.green() * part) / 100,
                      (window.blue() * (100 - part) + accent.blue() * part) / 100);
    };
    colours.setColor(QPalette::Window, mix(18));
    // Sends a PaletteChange to changeEvent() before it returns; the property set above keeps that
    // from calling applyColors() again without end.
    setPalette(colours);
    setProperty("colouring", false);
}
