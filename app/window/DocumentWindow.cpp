/*
 * Ties an editor's page to its tab group and its controller: the group is looked up from the page
 * on each use rather than stored, and may be null. Focus is read and set through the top-level
 * window, so pages in one group see the same focus widget.
 */
#include "window/DocumentWindow.h"

#include <QVBoxLayout>

#include "window/EditorLayout.h"
#include "window/EditorWindow.h"
#include "window/KeyDownRouter.h"
#include "window/TabGroupWindow.h"

DocumentWindow::DocumentWindow(EditorWindow* controller) : controller_(controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setMinimumSize(550, 300);
    setFocusPolicy(Qt::NoFocus);
    KeyDownRouter::install();
}

DocumentWindow::~DocumentWindow() {
    if (TabGroupWindow* group = tabGroup()) group->remove(this);
}

Responder* DocumentWindow::nextResponder() const { return controller_; }

QWidget* DocumentWindow::header() const { return controller_->layout().header(); }

void DocumentWindow::setContent(QWidget* content) { layout()->addWidget(content); }

void DocumentWindow::setSubtitle(const QString& subtitle) {
    subtitle_ = subtitle;
    if (TabGroupWindow* group = tabGroup()) group->updateTitles();
}

TabGroupWindow* DocumentWindow::tabGroup() const { return TabGroupWindow::of(this); }

void DocumentWindow::addTabbedWindow(DocumentWindow* other) {
    TabGroupWindow::place(this);
    // Taken out before the index is read, since leaving may shift it: with `other` at 0 and this
    // at 1, this moves to 0 and `other` goes in at 1.
    if (TabGroupWindow* old = other->tabGroup()) old->remove(other);
    TabGroupWindow* group = tabGroup();
    group->insert(other, group->indexOf(this) + 1);
}

QWidget* DocumentWindow::firstResponder() const { return window()->focusWidget(); }

bool DocumentWindow::makeFirstResponder(QWidget* widget) {
    if (!widget) {
        if (QWidget* focus = window()->focusWidget()) focus->clearFocus();
        return true;
    }
    widget->setFocus(Qt::OtherFocusReason);
    // A disabled widget refuses the focus, which gives false.
    return window()->focusWidget() == widget;
}
