/*
 * Makes and drops an editor's preview controller as a few flags allow. make() refuses after
 * close(), and while suspended unless a print or HTML request waits. revive() only lifts the
 * suspension, so the caller must call make() itself.
 */
#include "window/PreviewLifecycle.h"

#include "window/PreviewLoader.h"
#include "window/UnavailablePreview.h"

namespace {
PreviewLifecycle::Factory& replacement() {
    static PreviewLifecycle::Factory make;
    return make;
}

std::unique_ptr<PreviewController> makePreview(PreviewHost& host) {
    // A replacement wins over the module; the last resort needs only the host's reader pane.
    if (replacement()) return replacement()(host);
    if (MakePreview* module = PreviewLoader::shared().make()) return std::unique_ptr<PreviewController>(module(host));
    return std::make_unique<UnavailablePreview>(*host.reader());
}
}  // namespace

void PreviewLifecycle::setFactory(Factory make) { replacement() = std::move(make); }

PreviewLifecycle::~PreviewLifecycle() { release(); }

bool PreviewLifecycle::make() {
    if (preview_ || closed_ || (suspended_ && !needsPrint_ && !needsHTML_)) return false;
    preview_ = makePreview(host_);
    return true;
}

void PreviewLifecycle::release() {
    if (!preview_) return;
    // Told to close while it can still be reached through preview().
    preview_->close();
    preview_.reset();
}

void PreviewLifecycle::close() {
    closed_ = true;
    release();
}

void PreviewLifecycle::suspend() {
    suspended_ = true;
    release();
}

bool PreviewLifecycle::revive() {
    if (!suspended_) return false;
    suspended_ = false;
    return true;
}

void PreviewLifecycle::clearRequests() {
    needsPrint_ = false;
    needsHTML_ = false;
}
