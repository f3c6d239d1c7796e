#pragma once

#include "preview/PreviewController.h"
#include "preview/PreviewHost.h"
#include "window/EditorPreview.h"

#include <QPointer>
#include <memory>

class EditorWindow;
class QLabel;

// The rendered preview of an editor window: the window's side of the preview it makes through the preview
// module. Without the module the reader pane says that the preview is not available, and nothing renders.
class LivePreview final : public EditorPreview, public PreviewHost {
public:
    // The preview the loaded module makes.
    explicit LivePreview(EditorWindow& editor);
    // The preview `make` makes; none: the module is missing.
    LivePreview(EditorWindow& editor, MakePreview* make);
    ~LivePreview() override;

    QWidget* view() const override;
    void refresh() override;
    void requestRefresh() override;
    void sync(double fraction) override;
    void scrollToLine(qint64 line) override;
    void setPageZoom(double factor) override;
    std::optional<qint64> interactiveRevision() const override;
    std::optional<qint64> insertionPoint() const override;
    void close() override;

    int64_t revision() const override;
    bool needsPrint() const override;
    bool needsHTML() const override;
    void clearPreviewRequests() override;
    QString text() const override;
    qsizetype textLength() const override;
    qreal fontPointSize() const override;
    bool hasMarkedText() const override;
    EditorCore::TextRange selectedRange() const override;
    void replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange selection) override;
    void editLine(int64_t line) override;
    QWidget* reader() const override;
    void scrolled() override;
    std::optional<QString> documentPath() const override;
    void openFile(const QString& path) override;

private:
    void showUnavailable();

    EditorWindow& editor_;
    std::unique_ptr<PreviewController> preview_;
    QPointer<QLabel> unavailable_;
};
