#pragma once

#include <cstdint>
#include <optional>

#include "PreviewHost.h"

class QWidget;

// The preview of an editor window as the window holds it. The rendered preview lives in a module of its own,
// loaded on first use, so the window sees it only through this interface and the module's one entry point below.
class PreviewController {
public:
    virtual ~PreviewController() = default;

    // The view, inside the host's reader pane.
    virtual QWidget* view() const = 0;
    // The text changed (one revision): the `removed` UTF-16 units at `location` became `added` units. Renders
    // soon, at the preview's own pace, sending the page only what changed.
    virtual void textChanged(int64_t location, int64_t removed, int64_t added) = 0;
    // Render now if the text changed since the last render, or a print or HTML copy waits.
    virtual void refresh() = 0;
    // Scroll the page so that the block rendered from this place of the source is at its top, as far through
    // the block as the place is through its source lines (the very top or bottom at the edges).
    virtual void sync(const SourcePlace& place) = 0;
    // Scroll the page to the block rendered from this 0-based source line; nothing when there is none.
    virtual void scrollToLine(int64_t line) = 0;
    // The page zoom follows the host's font size: 15 points show the page at 100 %.
    virtual void updateZoom() = 0;
    // The source offset of the caret the page last reported, while it belongs to the current revision.
    virtual std::optional<int64_t> insertionPoint() const = 0;
    // The revision the page declared itself interactive for (an element of the page that takes typing has the
    // focus).
    virtual std::optional<int64_t> interactiveRevision() const = 0;

    // The Edit menu in the page: copying and selecting the rendered text, and cutting and pasting inside an
    // element of the page being edited.
    enum class PageEdit { cut, copy, paste, selectAll };
    virtual bool canEdit(PageEdit edit) const = 0;
    virtual void edit(PageEdit edit) = 0;

    // Detach the view for good; the preview does nothing afterwards.
    virtual void close() = 0;
};

// The module's entry point: makes the preview of `host`, which the caller owns from then on.
using MakePreview = PreviewController*(PreviewHost& host);
inline constexpr char makePreviewSymbol[] = "quilloryMakePreview";
