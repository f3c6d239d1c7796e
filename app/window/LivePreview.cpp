/*
 * Stands between the editor window and a preview that a loaded factory creates, passing calls both
 * ways. The editor's requests go on to preview_, while the preview's questions about text,
 * selection and revision are answered from editor_. Without a factory preview_ stays null: a label
 * takes the page's place, requests do nothing and queries come back empty.
 */
#include "window/LivePreview.h"

#include "shell/Localization.h"
#include "source/SourceView.h"
#include "window/EditorWindow.h"
#include "window/PreviewLoader.h"

#include <QLabel>
#include <QVBoxLayout>

LivePreview::LivePreview(EditorWindow& editor) : LivePreview(editor, PreviewLoader::shared().make()) {}

LivePreview::LivePreview(EditorWindow& editor, MakePreview* make) : editor_(editor) {
    // The factory runs with editor_ set but preview_ still null, so a preview under construction
    // can already read the document through this object.
    if (make) preview_.reset(make(*this));
    else showUnavailable();
}

LivePreview::~LivePreview() = default;

void LivePreview::showUnavailable() {
    unavailable_ = new QLabel(Localization::text("The preview is not available: its module could not be loaded."), editor_.reader);
    unavailable_->setAlignment(Qt::AlignCenter);
    unavailable_->setWordWrap(true);
    unavailable_->setEnabled(false);  // drawn in the placeholder colour
    // A widget holds one layout, so an existing one is reused.
    if (!editor_.reader->layout()) {
        auto* layout = new QVBoxLayout(editor_.reader);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    editor_.reader->layout()->addWidget(unavailable_);
}

QWidget* LivePreview::view() const { return preview_ ? preview_->view() : unavailable_.data(); }

void LivePreview::refresh() {
    if (preview_) preview_->refresh();
}

void LivePreview::requestRefresh() {
    if (preview_) preview_->requestRefresh();
}

void LivePreview::sync(double fraction) {
    if (preview_) preview_->sync(fraction);
}

// The page zoom follows the source's point size, which the preview reads itself.
void LivePreview::scrollToLine(qint64 line) {
    if (preview_) preview_->scrollToLine(line);
}

void LivePreview::setPageZoom(double) {
    // The number passed in is ignored; fontPointSize() below gives the current size.
    if (preview_) preview_->updateZoom();
}

std::optional<qint64> LivePreview::interactiveRevision() const {
    // Without a preview the result is empty, which KeyDownRouter reads as no edit under way in the
    // page.
    return preview_ ? preview_->interactiveRevision() : std::nullopt;
}

// When this is empty, prepareForKeyDown() puts the caret at the end of the source's selection
// instead.
std::optional<qint64> LivePreview::insertionPoint() const { return preview_ ? preview_->insertionPoint() : std::nullopt; }

void LivePreview::close() {
    if (preview_) preview_->close();
    // Deleting a null pointer does nothing, so this also holds when no label was made.
    delete unavailable_.data();
}

int64_t LivePreview::revision() const { return editor_.revision(); }

bool LivePreview::needsPrint() const { return editor_.needsPrint; }

bool LivePreview::needsHTML() const { return editor_.needsHTML; }

// Both requests are dropped together, so needsPrint() and needsHTML() have to be read before this
// call.
void LivePreview::clearPreviewRequests() {
    editor_.needsPrint = false;
    editor_.needsHTML = false;
}

QString LivePreview::text() const { return editor_.string(); }

qsizetype LivePreview::textLength() const { return editor_.text->textLength(); }

qreal LivePreview::fontPointSize() const { return editor_.text->pointSize(); }

bool LivePreview::hasMarkedText() const { return editor_.text->hasMarkedText(); }

EditorCore::TextRange LivePreview::selectedRange() const { return editor_.text->primarySelection(); }

void LivePreview::replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange selection) {
    // EditorWindow::replace() loads pending text before it applies the range.
    editor_.replace(range, with, selection);
}

// A line with an edit target moves the caret there, leaving Reading for Split; a line without one
// changes nothing.
void LivePreview::editLine(int64_t line) { editor_.edit(line); }

QWidget* LivePreview::reader() const { return editor_.reader; }

void LivePreview::scrolled() { editor_.scrolled(); }

std::optional<QString> LivePreview::documentPath() const {
    const QUrl url = editor_.fileURL();
    // A document without a URL gives nullopt, so the caller can tell it from one that has a path.
    return url.isEmpty() ? std::nullopt : std::optional<QString>(url.toLocalFile());
}

void LivePreview::openFile(const QString& path) {
    editor_.openFile(path);
}
