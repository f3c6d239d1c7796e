/*
 * Runs scripts in a web page and sends Qt input events to the widget that shows it. A click or
 * hover first finds its element by script, scrolls it to the middle, waits for drawing and
 * measures it, and only then sends mouse events to that point. Scripts answer asynchronously, so
 * evaluate() waits for the callback, and the other helpers build on it.
 */
#include "PageInput.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>
#include <optional>

#include "support/TestSupport.h"

namespace PageInput {

namespace {

// A JavaScript string literal of `text`.
QString quoted(const QString& text) {
    // A JSON document holds an array or object at its top, so the text is wrapped in an array and
    // the brackets are cut off: a"b becomes ["a\"b"], then "a\"b".
    const QString array = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

// The web view passes its focus to an inner widget that takes the page's input, so events sent to
// the view itself would miss the page.
QWidget* target(QWebEngineView& view) { return view.focusProxy() ? view.focusProxy() : &view; }

void mouse(QWidget* widget, QEvent::Type type, QPointF point) {
    const bool pressed = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The held buttons describe the state after the event: left for a press, none for a release or
    // a move.
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, pressed ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

QVariant evaluate(QWebEngineView& view, const QString& script) {
    // Shared with the callback: an answer that comes after the wait gave up must land somewhere alive.
    const auto result = std::make_shared<std::optional<QVariant>>();
    view.page()->runJavaScript(script, QWebEngineScript::MainWorld,
                               [result](const QVariant& value) { *result = value; });
    waitFor([&] { return result->has_value(); }, 30'000);
    // With no answer in 30 seconds this is an invalid QVariant, which callers read as false or an
    // empty list.
    return result->value_or(QVariant());
}

void waitForFrames(QWebEngineView& view) {
    if (!view.isVisible()) return;  // a page not on screen draws no frames
    // The flag is cleared first so that a true left by an earlier call cannot end the wait. The
    // inner callback runs one frame after the outer one.
    evaluate(view, QStringLiteral(
                       "window.testFramesDrawn = false;"
                       "requestAnimationFrame(() => requestAnimationFrame(() => { window.testFramesDrawn = true; }))"));
    waitFor([&view] { return evaluate(view, QStringLiteral("window.testFramesDrawn")).toBool(); });
}

namespace {

// The middle of the first element `selector` finds, in the view's pixels, once the page around it has been
// drawn at its place (blocks far from the screen take their real sizes only then).
std::optional<QPointF> centre(QWebEngineView& view, const QString& selector) {
    if (!evaluate(view,
                  QStringLiteral("(() => { const e = document.querySelector(%1); e?.scrollIntoView({block: 'center'});"
                                 "return e !== null; })()")
                      .arg(quoted(selector)))
             .toBool())
        return std::nullopt;
    waitForFrames(view);
    // Blocks that took their real sizes may have moved the element, so it is scrolled again and
    // measured in the same script.
    const QVariantList box =
        evaluate(view,
                 QStringLiteral(
                     "(() => { const e = document.querySelector(%1); e.scrollIntoView({block: 'center'});"
                     "const b = e.getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; })()")
                     .arg(quoted(selector)))
            .toList();
    if (box.size() != 2) return std::nullopt;
    // The page measures in CSS pixels: a middle at 120 with zoom 1.5 lies at 180 in the widget.
    return QPointF(box[0].toDouble() * view.zoomFactor(), box[1].toDouble() * view.zoomFactor());
}

}  // namespace

bool click(QWebEngineView& view, const QString& selector, int clicks) {
    const std::optional<QPointF> point = centre(view, selector);
    if (!point) return false;
    QWidget* widget = target(view);
    for (int n = 0; n < clicks; ++n) {
        // Two clicks become press, release, double-click, release, the order Qt itself delivers.
        mouse(widget, n == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, *point);
        mouse(widget, QEvent::MouseButtonRelease, *point);
    }
    return true;
}

bool hover(QWebEngineView& view, const QString& selector) {
    const std::optional<QPointF> point = centre(view, selector);
    if (!point) return false;
    mouse(target(view), QEvent::MouseMove, *point);
    return true;
}

void press(QWebEngineView& view, Qt::Key key, const QString& text) {
    QWidget* widget = target(view);
    // QKeyEvent does not derive `text` from `key`, so a key meant to type a character needs both.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

}  // namespace PageInput
