#pragma once

#include <QString>
#include <QVariant>
#include <Qt>

class QWebEngineView;

// The page driven as a person drives it: input events sent to the web view's widget, which the preview
// counts as actions (it answers the page's requests to edit, copy or open only after one).
namespace PageInput {

// Runs `script` in the page and waits for its value.
QVariant evaluate(QWebEngineView& view, const QString& script);
// Waits until the page, when it is on screen, has drawn the frame after this one, in which the blocks that came near
// the screen in this one show at their real sizes.
void waitForFrames(QWebEngineView& view);
// Clicks (`clicks` 2: double-clicks) the middle of the first element `selector` finds; false when
// there is none. The view must be shown.
bool click(QWebEngineView& view, const QString& selector, int clicks = 1);
// Moves the mouse over the middle of the first element `selector` finds; false when there is none.
bool hover(QWebEngineView& view, const QString& selector);
// Presses and releases `key` in the page.
void press(QWebEngineView& view, Qt::Key key, const QString& text = {});

}  // namespace PageInput
