#pragma once

#include "window/EditorPreview.h"

#include <QPointer>
#include <QWidget>
#include <vector>

// A preview without a page for the window tests: an empty view in the reader that records its zoom and
// where it was asked to scroll.
class BlankPreview : public EditorPreview {
public:
    explicit BlankPreview(QWidget& reader);
    ~BlankPreview() override;

    QWidget* view() const override { return view_; }
    void refresh() override {}
    void requestRefresh() override {}
    void sync(double fraction) override { syncs.push_back(fraction); }
    void scrollToLine(qint64 line) override { lines.push_back(line); }
    void setPageZoom(double factor) override { zoom_ = factor; }
    std::optional<qint64> interactiveRevision() const override { return std::nullopt; }
    std::optional<qint64> insertionPoint() const override { return std::nullopt; }
    void close() override;

    double pageZoom() const { return zoom_; }
    std::vector<double> syncs;
    std::vector<qint64> lines;

private:
    QPointer<QWidget> view_;
    double zoom_ = 1;
};
