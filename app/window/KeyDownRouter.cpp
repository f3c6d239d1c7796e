/*
 * Routes a key press through the editor window before the focused widget gets it. eventFilter()
 * finds the document window of the target and lets its focus object move the focus. If the focus
 * moved, the key goes to the new widget and the old one never receives it. Undo and Redo are
 * decided separately, at the earlier ShortcutOverride stage.
 */
#include "window/KeyDownRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "preview/PreviewController.h"
#include "source/SourceView.h"
#include "window/DocumentFocus.h"
#include "window/DocumentWindow.h"
#include "window/EditorLayout.h"
#include "window/EditorWindow.h"
#include "window/InputMethodHandOver.h"
#include "window/TabGroupWindow.h"

namespace {
DocumentWindow* documentWindowOf(QWidget* widget) {
    for (QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget())
        if (auto* window = qobject_cast<DocumentWindow*>(ancestor)) return window;
    // A widget of a tab group that lies outside the document windows stands for the current tab.
    if (auto* group = qobject_cast<TabGroupWindow*>(widget->window())) return group->current();
    return nullptr;
}

// Undo or Redo pressed in a page that has no edit of its own under way: the Edit menu's items take it.
bool isDocumentUndoInPage(QObject* receiver, const QKeyEvent& key) {
    if (!receiver->isWidgetType() || !(key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)))
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    DocumentWindow* window = documentWindowOf(widget);
    if (!window) return false;
    const EditorWindow* editor = window->controller();
    if (!editor->layout().reader()->isAncestorOf(widget)) return false;
    const PreviewController* preview = editor->preview();
    // An empty interactiveRevision() never equals a revision, so a page without an edit leaves
    // Undo to the document.
    return !preview || preview->interactiveRevision() != editor->revision();
}
}  // namespace

void KeyDownRouter::install() {
    static KeyDownRouter* router = nullptr;
    if (router || !qApp) return;
    router = new KeyDownRouter;
    router->setParent(qApp);
    qApp->installEventFilter(router);
}

bool KeyDownRouter::eventFilter(QObject* receiver, QEvent* event) {
    // Not delivered, and so not accepted: the shortcut goes on to the menu item.
    if (event->type() == QEvent::ShortcutOverride)
        return isDocumentUndoInPage(receiver, *static_cast<QKeyEvent*>(event));
    if (event->type() != QEvent::KeyPress || routing_ || !receiver->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(receiver);
    // A key climbs from the focused widget to its ancestors; only its first delivery is routed.
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget, the window itself is the first receiver.
    if (focus ? target != focus : !target->isWindow()) return false;
    DocumentWindow* window = documentWindowOf(target);
    if (!window) return false;
    EditorWindow* editor = window->controller();
    const QWidget* first = window->firstResponder();
    // The source already has the focus and is showing, so there is nothing to move.
    if (first && first == editor->text() && editor->mode() != Mode::reading) return false;

    // The copy sent below passes through this filter again; the flag lets it through instead of
    // routing it twice.
    routing_ = true;
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Asked before prepareForKeyDown(), which may change the focus the answer depends on.
    const bool methodSawKey = InputMethodHandOver::focusTakesInputMethod();
    editor->focus().prepareForKeyDown(key);
    QWidget* now = QApplication::focusWidget();
    bool delivered = false;
    if (now && now != target) {
        // A method that already saw the key must not get it twice, so the key is sent on directly.
        // Otherwise the method has first refusal, and a key it takes is not sent as well.
        if (methodSawKey || !InputMethodHandOver::offer(key)) {
            std::unique_ptr<QEvent> copy(event->clone());
            QCoreApplication::sendEvent(now, copy.get());
        }
        delivered = true;
    }
    routing_ = false;
    // True stops the original delivery; with the focus unchanged, Qt delivers the key as usual.
    return delivered;
}
