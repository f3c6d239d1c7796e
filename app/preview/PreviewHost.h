#pragma once

#include <EditorCore/Text.h>

#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

// A place in the source that the source view and the page both show at their top: `within` (0…1) of the way
// through the 0-based source `line`, unless the view is scrolled to the very top or bottom of its range.
struct SourcePlace {
    enum class Edge { none, top, bottom };
    int64_t line = 0;
    double within = 0;
    Edge edge = Edge::none;
    friend bool operator==(const SourcePlace&, const SourcePlace&) = default;
};

// What a preview needs of the editor window that shows it. The window owns its preview and outlives
// it, so the preview holds its host by reference.
class PreviewHost {
public:
    virtual ~PreviewHost() = default;

    // The number of text changes so far; every message from the page is checked against it.
    virtual int64_t revision() const = 0;
    // A print or an HTML copy waits for the next render; clearPreviewRequests() clears both.
    virtual bool needsPrint() const = 0;
    virtual bool needsHTML() const = 0;
    virtual void clearPreviewRequests() = 0;

    // The whole source text, the units of `range` of it, and its length in UTF-16 units.
    virtual QString text() const = 0;
    virtual QString textIn(EditorCore::TextRange range) const = 0;
    virtual qsizetype textLength() const = 0;
    virtual qreal fontPointSize() const = 0;
    // While an input method composes text in the source, the page may not edit it or move its caret.
    virtual bool hasMarkedText() const = 0;
    virtual EditorCore::TextRange selectedRange() const = 0;
    // One undoable replacement of the source, leaving `selection` selected.
    virtual void replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange selection) = 0;
    // Show the source at this 0-based line for editing.
    virtual void editLine(int64_t line) = 0;

    // The view the preview's web view fills.
    virtual QWidget* reader() const = 0;
    // Asks the window to report its scroll position, which it does through Preview::sync.
    virtual void scrolled() = 0;
    // The reader scrolled the page to this place (the page reports no scroll of its own making).
    virtual void previewScrolled(const SourcePlace& place) = 0;

    // The document's file; none while untitled.
    virtual std::optional<QString> documentPath() const = 0;
    // The document's name as the window shows it, in the interface's language ("Untitled 2").
    virtual QString documentName() const = 0;
    // Opens a Markdown file the page linked to, as the application opens any file.
    virtual void openFile(const QString& path) = 0;
};
