#include "quickpanel/SearchField.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {
constexpr int pageRows = 8;  // Page Up and Page Down
}  // namespace

SearchField::SearchField(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Filled with the card's colour (PanelViews::updateColors): a caret blink repaints the field alone, not the
    // editor under the panel.
    setAutoFillBackground(true);
    setTextMargins(0, 0, 0, 0);
}

bool SearchField::event(QEvent* event) {
    // Tab and Shift+Tab move the selection instead of the focus, which the widget takes before its key handler.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && handle(*key)) return true;
    }
    return QLineEdit::event(event);
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    if (handle(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool SearchField::handle(const QKeyEvent& event) {
    if (composing_) return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    switch (event.key()) {
        case Qt::Key_Down:
            if (!plain) return false;
            Q_EMIT moveRequested(+1);
            return true;
        case Qt::Key_Up:
            if (!plain) return false;
            Q_EMIT moveRequested(-1);
            return true;
        case Qt::Key_Tab:
            if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            Q_EMIT moveRequested(modifiers & Qt::ShiftModifier ? -1 : +1);
            return true;
        case Qt::Key_Backtab:
            if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            Q_EMIT moveRequested(-1);
            return true;
        case Qt::Key_PageDown:
            if (!plain) return false;
            Q_EMIT moveRequested(+pageRows);
            return true;
        case Qt::Key_PageUp:
            if (!plain) return false;
            Q_EMIT moveRequested(-pageRows);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!plain) return false;
            Q_EMIT runRequested();
            return true;
        case Qt::Key_Escape:
            Q_EMIT closeRequested();
            return true;
        default:
            return false;
    }
}

void SearchField::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    composing_ = !event->preeditString().isEmpty();
}

void SearchField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Losing the focus commits or drops what was composed.
    if (!hasFocus()) composing_ = false;
}
