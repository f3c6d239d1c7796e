#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "preview/PreviewHost.h"

class Preview;

// Stands in for the editor window: holds the source, counts revisions and records what the preview
// asked of it.
class FakeHost : public PreviewHost {
public:
    FakeHost() : widget(std::make_unique<QWidget>()) { widget->resize(800, 600); }

    // Changes the source as a text view edit would: one revision, and the preview is told what changed.
    void setText(const QString& text);

    int64_t revision() const override { return revisionCount; }
    bool needsPrint() const override { return print; }
    bool needsHTML() const override { return html; }
    void clearPreviewRequests() override { print = html = false; }
    QString text() const override {
        ++textCalls;
        return source;
    }
    QString textIn(EditorCore::TextRange range) const override {
        ++textInCalls;
        return source.mid(qsizetype(range.location), qsizetype(range.length));
    }
    qsizetype textLength() const override { return source.size(); }
    qreal fontPointSize() const override { return 15; }
    bool hasMarkedText() const override { return composing; }
    EditorCore::TextRange selectedRange() const override { return selection; }
    void replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange select) override;
    void editLine(int64_t line) override { editedLines.push_back(line); }
    QWidget* reader() const override { return widget.get(); }
    void scrolled() override { ++scrolls; }
    void previewScrolled(const SourcePlace& place) override { pagePlaces.push_back(place); }
    std::optional<QString> documentPath() const override { return path; }
    QString documentName() const override { return name; }
    void openFile(const QString& file) override { opened.append(file); }

    std::unique_ptr<QWidget> widget;
    Preview* preview = nullptr;
    QString source;
    int64_t revisionCount = 0;
    bool print = false;
    bool html = false;
    bool composing = false;
    EditorCore::TextRange selection;
    std::optional<QString> path;
    QString name = QStringLiteral("Untitled");
    int replacements = 0;
    int scrolls = 0;
    // How often the whole text, and a part of it, was asked for.
    mutable int textCalls = 0;
    mutable int textInCalls = 0;
    std::vector<int64_t> editedLines;
    std::vector<SourcePlace> pagePlaces;
    QStringList opened;
};
