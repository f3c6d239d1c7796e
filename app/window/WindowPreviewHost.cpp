/*
 * Answers the preview's questions and passes its requests on to the editor window, or to that
 * window's source view, layout, document or pending preview requests. It stores nothing but a
 * reference to the window, so an answer reflects the window at the moment of the call, and the
 * window must outlive this object.
 */
#include "window/WindowPreviewHost.h"

#include "shell/Document.h"
#include "source/SourceView.h"
#include "window/EditorLayout.h"
#include "window/EditorWindow.h"

int64_t WindowPreviewHost::revision() const { return editor_.revision(); }

bool WindowPreviewHost::needsPrint() const { return editor_.previews_.needsPrint(); }

bool WindowPreviewHost::needsHTML() const { return editor_.previews_.needsHTML(); }

void WindowPreviewHost::clearPreviewRequests() { editor_.previews_.clearRequests(); }

QString WindowPreviewHost::text() const { return editor_.string(); }

QString WindowPreviewHost::textIn(EditorCore::TextRange range) const { return editor_.textIn(range); }

qsizetype WindowPreviewHost::textLength() const { return editor_.textLength(); }

qreal WindowPreviewHost::fontPointSize() const { return editor_.text()->pointSize(); }

bool WindowPreviewHost::hasMarkedText() const { return editor_.text()->hasMarkedText(); }

EditorCore::TextRange WindowPreviewHost::selectedRange() const { return editor_.selection(); }

void WindowPreviewHost::replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange selection) {
    editor_.replace(range, with, selection);
}

void WindowPreviewHost::editLine(int64_t line) { editor_.edit(line); }

QWidget* WindowPreviewHost::reader() const { return editor_.layout().reader(); }

void WindowPreviewHost::scrolled() { editor_.scrolled(); }

void WindowPreviewHost::previewScrolled(const SourcePlace& place) { editor_.previewScrolled(place); }

// An empty file URL gives nullopt rather than an empty string, so a caller can tell a document
// without a file from one with a path.
std::optional<QString> WindowPreviewHost::documentPath() const {
    const QUrl url = editor_.fileURL();
    return url.isEmpty() ? std::nullopt : std::optional<QString>(url.toLocalFile());
}

// document() may be null, and the name is then empty.
QString WindowPreviewHost::documentName() const {
    return editor_.document() ? editor_.document()->displayName() : QString();
}

void WindowPreviewHost::openFile(const QString& path) { editor_.openFile(path); }
