/*
 * Carries out Edit menu commands on the line edit last given to setField. Both methods ignore the
 * focus widget they are passed and act on that field alone. The field is held by a QPointer, which
 * turns null when the field is destroyed, so from then on canPerform answers false and perform
 * does nothing.
 */
#include "shell/TextFieldTarget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

QLineEdit* TextFieldTarget::field(QWidget* widget) { return qobject_cast<QLineEdit*>(widget); }

bool TextFieldTarget::canPerform(StandardEdit edit, QWidget*) const {
    if (!field_) return false;
    const bool editable = !field_->isReadOnly();
    switch (edit) {
        case StandardEdit::undo:
            return field_->isUndoAvailable();
        case StandardEdit::redo:
            return field_->isRedoAvailable();
        case StandardEdit::cut:
            return editable && field_->hasSelectedText();
        case StandardEdit::copy:
            return field_->hasSelectedText();
        case StandardEdit::paste:
            // Asks for the clipboard as text, so a clipboard that offers no text, such as a bare
            // image, leaves paste unavailable.
            return editable && !QGuiApplication::clipboard()->text().isEmpty();
        case StandardEdit::selectAll:
            return !field_->text().isEmpty();
    }
    return false;
}

// Does not consult canPerform, so a caller that wants its read-only and selection rules applied
// asks it first.
void TextFieldTarget::perform(StandardEdit edit, QWidget*) {
    if (!field_) return;
    switch (edit) {
        case StandardEdit::undo:
            field_->undo();
            return;
        case StandardEdit::redo:
            field_->redo();
            return;
        case StandardEdit::cut:
            field_->cut();
            return;
        case StandardEdit::copy:
            field_->copy();
            return;
        case StandardEdit::paste:
            field_->paste();
            return;
        case StandardEdit::selectAll:
            field_->selectAll();
            return;
    }
}
