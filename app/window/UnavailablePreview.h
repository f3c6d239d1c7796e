#pragma once

#include <QPointer>

#include "preview/PreviewController.h"

class QLabel;
class QWidget;

// The preview of a window when the preview module could not be loaded: the reader pane says so, nothing renders,
// and the source stays usable.
class UnavailablePreview final : public PreviewController {
public:
    explicit UnavailablePreview(QWidget& reader);
    ~UnavailablePreview() override;

    QWidget* view() const override;
    void textChanged(int64_t, int64_t, int64_t) override {}
    void refresh() override {}
    void sync(const SourcePlace&) override {}
    void scrollToLine(int64_t) override {}
    void updateZoom() override {}
    std::optional<int64_t> insertionPoint() const override { return std::nullopt; }
    std::optional<int64_t> interactiveRevision() const override { return std::nullopt; }
    bool canEdit(PageEdit) const override { return false; }
    void edit(PageEdit) override {}
    void close() override;

private:
    QPointer<QLabel> label_;
};
