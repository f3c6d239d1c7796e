// Key routing of the editor window: keeps the keyboard focus on the document.
#include "window/DocumentWindow.h"
#include "window/EditorRoot.h"
#include "window/EditorWindow.h"

#include "source/SourceView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSplitter>

namespace {
bool isHiddenInside(const QWidget* widget) {
    for (const QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->isHidden()) return true;
        if (ancestor->isWindow()) break;
    }
    return false;
}

// A key that types a character: not a repeat, no Ctrl, Super or keypad-function modifier, and text that
// starts with a printable, non-space character outside the private-use block of function keys.
bool typesCharacter(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString characters = event.text();
    if (characters.isEmpty()) return false;
    const char32_t scalar = characters.toUcs4().value(0);
    if (scalar >= 0xF700 && scalar <= 0xF8FF) return false;
    const QChar::Category category = QChar::category(scalar);
    if (category == QChar::Other_Control || category == QChar::Other_Format) return false;
    return !QChar::isSpace(scalar);
}
}  // namespace

bool EditorWindow::hasSheet() const { return QApplication::activeModalWidget() != nullptr; }

void EditorWindow::prepareForKeyDown(const QKeyEvent& event) {
    if (!window_ || hasSheet()) return;
    if (needsDocumentFocus()) {
        restoreDocumentFocus(false);
        if (mode_ != Mode::reading) return;
    }
    const QWidget* first = window_->firstResponder();
    const bool inReader = first && reader->isAncestorOf(first);
    if (!inReader && !(mode_ == Mode::reading && needsDocumentFocus())) return;
    if (preview_ && preview_->interactiveRevision() == revision_) return;
    if (!typesCharacter(event)) return;
    loadPendingText();

    qint64 offset = 0;
    if (const auto point = preview_ ? preview_->insertionPoint() : std::nullopt) {
        offset = *point;
    } else {
        offset = text->primarySelection().end();
    }
    if (mode_ == Mode::reading) setMode(Mode::split, false);
    if (!window_->makeFirstResponder(text)) return;
    text->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    text->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    setCaret(offset);
}

bool EditorWindow::needsDocumentFocus() const {
    if (!window_) return true;
    const QWidget* first = window_->firstResponder();
    if (!first || first == window_->window()) return true;
    if (!window_->isAncestorOf(first) && first != window_) return true;
    if (isHiddenInside(first)) return true;
    const QWidget* containers[] = {window_, rootView, layout, split, reader, text->viewport()};
    return std::find(std::begin(containers), std::end(containers), first) != std::end(containers);
}

// `opening` takes the focus from a folder sidebar to the text; without a sidebar it changes nothing.
void EditorWindow::restoreDocumentFocus([[maybe_unused]] bool opening) {
    if (!window_ || hasSheet()) return;
    if (!needsDocumentFocus()) return;
    window_->makeFirstResponder(mode_ == Mode::reading ? (preview_ ? preview_->view() : nullptr) : text);
}
