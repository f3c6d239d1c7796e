#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What a document has to tell its user about itself, beside its text ("“notes.md” was changed by another program."
// — Reload, Keep My Version), and what can be done about it. The document keeps it; every view of the document shows
// it and reports the user's answer here. Choosing an answer clears the notice first and then runs the answer's work.
class DocumentNotice final : public QObject {
    Q_OBJECT

public:
    struct Choice {
        QString title;
        std::function<void()> run;
    };

    // Replaces whatever was said before; a closable notice may also be dismissed without an answer.
    void present(const QString& message, std::vector<Choice> choices, bool closable);
    void dismiss();
    // Empty while there is nothing to say.
    QString message() const { return message_; }
    QStringList choices() const;
    bool isClosable() const { return closable_; }
    // Answers with the choice titled `title`; false when there is none.
    bool choose(const QString& title);

Q_SIGNALS:
    void changed();

private:
    QString message_;
    std::vector<Choice> choices_;
    bool closable_ = false;
};
