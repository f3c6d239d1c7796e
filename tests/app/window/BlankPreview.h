#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "preview/PreviewController.h"
#include "preview/PreviewHost.h"

// A preview without a page for the window tests: an empty view in the reader that records its zoom and
// where it was asked to scroll.
class BlankPreview : public PreviewController {
public:
    explicit BlankPreview(PreviewHost& host);
    ~BlankPreview() override;

    QWidget* view() const override { return view_; }
    void refresh() override {}
    void textChanged(int64_t, int64_t, int64_t) override {}
    void sync(const SourcePlace& place) override { syncs.push_back(place); }
    void scrollToLine(int64_t line) override { lines.push_back(line); }
    void updateZoom() override { zoom_ = host_.fontPointSize() / 15; }
    std::optional<int64_t> interactiveRevision() const override { return std::nullopt; }
    std::optional<int64_t> insertionPoint() const override { return std::nullopt; }
    bool canEdit(PageEdit edit) const override { return edit == PageEdit::selectAll; }
    void edit(PageEdit edit) override { edits.push_back(edit); }
    void close() override;

    double pageZoom() const { return zoom_; }
    std::vector<SourcePlace> syncs;
    std::vector<int64_t> lines;
    std::vector<PageEdit> edits;

private:
    PreviewHost& host_;
    QPointer<QWidget> view_;
    double zoom_ = 1;
};
