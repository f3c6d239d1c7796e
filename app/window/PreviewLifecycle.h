#pragma once

#include <functional>
#include <memory>

#include "preview/PreviewController.h"
#include "preview/PreviewHost.h"

// When an editor window has a preview: made when a mode shows it, or to print or copy HTML; released in source
// mode, when the window closes, and while the tab is suspended in the background of a large tab group (revived at
// its next visit). It also keeps the print and HTML copy that wait for the next render.
class PreviewLifecycle {
public:
    // Makes the preview of a host; the loaded preview module's unless replaced (tests use a page-less one). An
    // empty factory restores the module's.
    using Factory = std::function<std::unique_ptr<PreviewController>(PreviewHost&)>;
    static void setFactory(Factory factory);

    explicit PreviewLifecycle(PreviewHost& host) : host_(host) {}
    ~PreviewLifecycle();
    PreviewLifecycle(const PreviewLifecycle&) = delete;
    PreviewLifecycle& operator=(const PreviewLifecycle&) = delete;

    PreviewController* preview() const { return preview_.get(); }
    // Makes the preview when there is none; true when one was made now. A suspended tab makes one only to print
    // or to copy HTML.
    bool make();
    void release();
    // Released for good: nothing is made afterwards.
    void close();

    bool isSuspended() const { return suspended_; }
    void suspend();
    // Ends a suspension; true when the tab was suspended and wants its preview back.
    bool revive();

    bool needsPrint() const { return needsPrint_; }
    bool needsHTML() const { return needsHTML_; }
    void requestPrint() { needsPrint_ = true; }
    void requestHTML() { needsHTML_ = true; }
    void clearRequests();

private:
    PreviewHost& host_;
    std::unique_ptr<PreviewController> preview_;
    bool suspended_ = false;
    bool closed_ = false;
    bool needsPrint_ = false;
    bool needsHTML_ = false;
};
