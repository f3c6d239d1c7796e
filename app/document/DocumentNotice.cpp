/*
 * Holds one message with its choices and emits changed() whenever they are replaced or cleared, so
 * that views can read the new state.
 */
#include "document/DocumentNotice.h"

#include <algorithm>

void DocumentNotice::present(const QString& message, std::vector<Choice> choices, bool closable) {
    message_ = message;
    choices_ = std::move(choices);
    closable_ = closable;
    Q_EMIT changed();
}

void DocumentNotice::dismiss() {
    // With nothing shown, no signal goes out.
    if (message_.isEmpty() && choices_.empty()) return;
    message_.clear();
    choices_.clear();
    closable_ = false;
    Q_EMIT changed();
}

QStringList DocumentNotice::choices() const {
    QStringList titles;
    for (const Choice& choice : choices_) titles << choice.title;
    return titles;
}

// Choices are found by title, so titles within a notice must differ: the first match wins.
bool DocumentNotice::choose(const QString& title) {
    const auto found =
        std::find_if(choices_.begin(), choices_.end(), [&](const Choice& choice) { return choice.title == title; });
    if (found == choices_.end()) return false;
    // The work may present a notice of its own, which must not be cleared after it.
    const std::function<void()> run = found->run;
    // Clears choices_, which ends the found choice; its work was copied for that reason.
    dismiss();
    if (run) run();
    return true;
}
