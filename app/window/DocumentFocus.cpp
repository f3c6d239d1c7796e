/*
 * Puts the keyboard focus back on the source or the page when it has landed somewhere that can't
 * use it, and turns a character typed over the page into typing in the source. No state is kept:
 * the window's first responder is read afresh on each call, so the focus can be tested again right
 * after it was moved. An open quick panel or a modal widget leaves the focus alone.
 */
#include "window/DocumentFocus.h"

#include <QApplication>
#include <QKeyEvent>

#include "preview/PreviewController.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorLayout.h"
#include "window/EditorWindow.h"

namespace {
// isHidden() speaks only for the widget itself, so a focused widget in a hidden pane is found by
// climbing to its window; null gives false.
bool isHiddenInside(const QWidget* widget) {
    for (const QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->isHidden()) return true;
        if (ancestor->isWindow()) break;
    }
    return false;
}

// A dialog or an alert over the window takes the keys.
bool hasSheet() { return QApplication::activeModalWidget() != nullptr; }
}  // namespace

bool DocumentFocus::typesCharacter(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString characters = event.text();
    if (characters.isEmpty()) return false;
    const char32_t scalar = characters.toUcs4().value(0);
    // These code points are private use, not control characters, so the category test below would
    // let them through.
    if (scalar >= 0xF700 && scalar <= 0xF8FF) return false;
    const QChar::Category category = QChar::category(scalar);
    if (category == QChar::Other_Control || category == QChar::Other_Format) return false;
    return !QChar::isSpace(scalar);
}

void DocumentFocus::prepareForKeyDown(const QKeyEvent& event) {
    DocumentWindow* window = editor_.window();
    // The quick panel keeps the keys while it is open.
    if (!window || editor_.quickPanel() || hasSheet()) return;
    if (needsDocumentFocus()) {
        restoreDocumentFocus(false);
        if (editor_.mode() != Mode::reading) return;
    }
    const QWidget* first = window->firstResponder();
    const bool inReader = first && editor_.layout().reader()->isAncestorOf(first);
    // In reading mode without a preview, restoring has only cleared the focus, so no reader holds
    // it and the second test lets the key continue.
    if (!inReader && !(editor_.mode() == Mode::reading && needsDocumentFocus())) return;
    const PreviewController* preview = editor_.preview();
    if (preview && preview->interactiveRevision() == editor_.revision()) return;
    if (!typesCharacter(event)) return;
    editor_.loadPendingText();

    SourceView* text = editor_.text();
    const std::optional<int64_t> point = preview ? preview->insertionPoint() : std::nullopt;
    const qint64 offset = point ? *point : text->primarySelection().end();
    if (editor_.mode() == Mode::reading) editor_.setMode(Mode::split, false);
    if (!window->makeFirstResponder(text)) return;
    // The character about to be typed starts an undo step of its own.
    text->endTypingStep();
    // An empty range replaces the earlier selections, so the key inserts at the offset and
    // overwrites nothing.
    editor_.select({{offset, 0}}, {offset, 0});
}

bool DocumentFocus::needsDocumentFocus() const {
    const DocumentWindow* window = editor_.window();
    if (!window) return true;
    const QWidget* first = window->firstResponder();
    if (!first || first == window->window()) return true;
    if (!window->isAncestorOf(first) && first != window) return true;
    if (isHiddenInside(first)) return true;
    return editor_.layout().isContainer(first);
}

void DocumentFocus::restoreDocumentFocus(bool opening) {
    DocumentWindow* window = editor_.window();
    if (!window || editor_.quickPanel() || hasSheet()) return;
    const QWidget* first = window->firstResponder();
    const QWidget* sidebar = editor_.layout().sidebar();
    const bool inSidebar = first && sidebar && sidebar->isAncestorOf(first);
    // Only on opening is the focus taken from a sidebar that holds it properly.
    if (!(opening && inSidebar) && !needsDocumentFocus()) return;
    const PreviewController* preview = editor_.preview();
    window->makeFirstResponder(editor_.mode() == Mode::reading ? (preview ? preview->view() : nullptr)
                                                               : editor_.text());
}
