#pragma once

#include "preview/PreviewHost.h"

class EditorWindow;

// What the preview of an editor window sees of the window: its text and revision, the requests waiting for the
// next render, and the ways the page may act on the source and the documents.
class WindowPreviewHost final : public PreviewHost {
public:
    explicit WindowPreviewHost(EditorWindow& editor) : editor_(editor) {}

    int64_t revision() const override;
    bool needsPrint() const override;
    bool needsHTML() const override;
    void clearPreviewRequests() override;
    QString text() const override;
    QString textIn(EditorCore::TextRange range) const override;
    qsizetype textLength() const override;
    qreal fontPointSize() const override;
    bool hasMarkedText() const override;
    EditorCore::TextRange selectedRange() const override;
    void replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange selection) override;
    void editLine(int64_t line) override;
    QWidget* reader() const override;
    void scrolled() override;
    void previewScrolled(const SourcePlace& place) override;
    std::optional<QString> documentPath() const override;
    QString documentName() const override;
    void openFile(const QString& path) override;

private:
    EditorWindow& editor_;
};
