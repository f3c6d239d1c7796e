#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;

// What an editor window needs of its preview. The preview puts its view into the window's reader pane
// when it is made and takes it out again in close().
class EditorPreview {
public:
    virtual ~EditorPreview() = default;

    virtual QWidget* view() const = 0;
    virtual void refresh() = 0;         // render now
    virtual void requestRefresh() = 0;  // render soon, at the preview's own pace
    virtual void sync(double fraction) = 0;
    // Scrolls the page to the block rendered from this 0-based source line; nothing when there is none.
    virtual void scrollToLine(qint64 line) = 0;
    virtual void setPageZoom(double factor) = 0;
    // The revision the page declared itself interactive for, and the caret it last reported.
    virtual std::optional<qint64> interactiveRevision() const = 0;
    virtual std::optional<qint64> insertionPoint() const = 0;
    virtual void close() = 0;
};
