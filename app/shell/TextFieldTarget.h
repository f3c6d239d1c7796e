#pragma once

#include <QPointer>

#include "shell/Responder.h"
#include "shell/TextMenuTarget.h"

class QLineEdit;
class QWidget;

// The Edit menu's commands on a single-line text field (the find bar's, a dialog's), when one has the focus.
class TextFieldTarget final : public Responder, public TextMenuTarget {
public:
    // The field `widget` is, or null when it is not a text field.
    static QLineEdit* field(QWidget* widget);

    void setField(QLineEdit* field) { field_ = field; }

    bool canPerform(StandardEdit edit, QWidget* focus) const override;
    void perform(StandardEdit edit, QWidget* focus) override;

private:
    QPointer<QLineEdit> field_;
};
