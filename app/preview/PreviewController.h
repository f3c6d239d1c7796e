#pragma once

#include <cstdint>
#include <optional>

class PreviewHost;
class QWidget;

// What an editor window holds of its preview. The preview lives in a module of its own, loaded on first
// use, so the window sees it only through this interface and the module's one entry point below.
class PreviewController {
public:
    virtual ~PreviewController() = default;

    // The web view, inside the host's reader pane.
    virtual QWidget* view() const = 0;
    virtual void requestRefresh() = 0;
    virtual void refresh() = 0;
    virtual void sync(double fraction) = 0;
    virtual void scrollToLine(int64_t line) = 0;
    virtual void updateZoom() = 0;
    virtual std::optional<int64_t> insertionPoint() const = 0;
    virtual std::optional<int64_t> interactiveRevision() const = 0;
    virtual void close() = 0;
};

// The module's entry point: makes the preview of `host`, which the caller owns from then on.
using MakePreview = PreviewController*(PreviewHost& host);
inline constexpr char makePreviewSymbol[] = "quilloryMakePreview";
