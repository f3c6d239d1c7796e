#pragma once

#include "window/EditorPreview.h"

#include <QPointer>
#include <QWidget>

// A preview without a page for the window tests: an empty view in the reader that records its zoom.
class BlankPreview : public EditorPreview {
public:
    explicit BlankPreview(QWidget& reader);
    ~BlankPreview() override;

    QWidget* view() const override { return view_; }
    void refresh() override {}
    void requestRefresh() override {}
    void sync(double) override {}
    void setPageZoom(double factor) override { zoom_ = factor; }
    std::optional<qint64> interactiveRevision() const override { return std::nullopt; }
    std::optional<qint64> insertionPoint() const override { return std::nullopt; }
    void close() override;

    double pageZoom() const { return zoom_; }

private:
    QPointer<QWidget> view_;
    double zoom_ = 1;
};
