/*
 * Lets assistive technology read and drive a MultiCursorView through Qt's accessibility
 * interfaces. Queries come in from Qt and are answered on the spot from the view, so no text or
 * caret state is kept here that could go stale. Offsets cross this boundary as UTF-16 units; only
 * where the component is asked about pixels are they converted to or from its own positions
 * through the view's offsets(). In the other direction, caretMoved() and textChanged() push events
 * out. The factory must be installed once before Qt can create these objects for views.
 */
#include "source/SourceAccessible.h"

#include <algorithm>

#include "source/MultiCursorView.h"

using EditorCore::TextRange;

namespace {

// A null result tells Qt that this factory does not serve the object, so other widgets fall
// through to the factories installed earlier.
QAccessibleInterface* make(const QString&, QObject* object) {
    auto* view = qobject_cast<MultiCursorView*>(object);
    return view ? new SourceAccessible(view) : nullptr;
}

}  // namespace

SourceAccessible::SourceAccessible(MultiCursorView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

void SourceAccessible::install() {
    // The static's initialiser runs on the first call only, so calling install() for every new
    // view registers the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(make);
        return true;
    }();
    (void)installed;
}

void SourceAccessible::caretMoved(MultiCursorView* view) {
    // Leaving here first keeps caret moves cheap while nothing listens.
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent event(view, static_cast<int>(view->primarySelection().end()));
    QAccessible::updateAccessibility(&event);
}

// The inserted text is read back from the view, so this must be called after the change is made,
// with `location` and `added` describing the new text.
void SourceAccessible::textChanged(MultiCursorView* view, qint64 location, qint64 added) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextInsertEvent event(view, static_cast<int>(location), view->textIn({location, added}));
    QAccessible::updateAccessibility(&event);
}

MultiCursorView* SourceAccessible::view() const { return static_cast<MultiCursorView*>(widget()); }

void* SourceAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: with two base classes the text interface sits at its own address inside
    // the object, and a void* can no longer be adjusted by the caller.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString SourceAccessible::text(QAccessible::Text kind) const {
    // The value is the whole text: asked for only by assistive technology, which reads it once.
    if (kind == QAccessible::Value) return view()->textIn({0, view()->textLength()});
    return QAccessibleWidget::text(kind);
}

QAccessible::State SourceAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !view()->isReadOnly();
    state.readOnly = view()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// Indexes count only ranges that hold text; bare carets are skipped. With ranges 0–3, a caret at 5
// and 8–10, selection 1 is 8–10. An index outside the list yields 0 and 0.
void SourceAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const std::vector<TextRange> ranges = view()->editingRanges();
    std::vector<TextRange> selected;
    std::copy_if(ranges.begin(), ranges.end(), std::back_inserter(selected), [](TextRange r) { return r.length > 0; });
    if (selectionIndex < 0 || selectionIndex >= static_cast<int>(selected.size())) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = static_cast<int>(selected[static_cast<size_t>(selectionIndex)].location);
    *endOffset = static_cast<int>(selected[static_cast<size_t>(selectionIndex)].end());
}

// Must filter exactly as selection() does, or the count and the valid indexes drift apart.
int SourceAccessible::selectionCount() const {
    const std::vector<TextRange> ranges = view()->editingRanges();
    return static_cast<int>(std::count_if(ranges.begin(), ranges.end(), [](TextRange r) { return r.length > 0; }));
}

void SourceAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void SourceAccessible::removeSelection(int) { setCursorPosition(cursorPosition()); }

// selectRanges() makes the given range the only one, so other carets and selections go. Offsets 4
// and 9 become location 4, length 5; an end before the start gives a caret at the start.
void SourceAccessible::setSelection(int, int startOffset, int endOffset) {
    view()->selectRanges({{startOffset, std::max(0, endOffset - startOffset)}});
}

int SourceAccessible::cursorPosition() const { return static_cast<int>(view()->primarySelection().end()); }

void SourceAccessible::setCursorPosition(int position) { view()->selectRanges({{position, 0}}); }

QString SourceAccessible::text(int startOffset, int endOffset) const {
    return view()->textIn({startOffset, std::max(0, endOffset - startOffset)});
}

int SourceAccessible::characterCount() const { return static_cast<int>(view()->textLength()); }

// The component answers in viewport pixels for its own positions, while Qt wants screen
// coordinates for a UTF-16 offset, hence both conversions. The width is a fixed one pixel.
QRect SourceAccessible::characterRect(int offset) const {
    const auto position = static_cast<unsigned long>(view()->offsets().position(offset));
    const int x = static_cast<int>(view()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = static_cast<int>(view()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int height = static_cast<int>(view()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    const QPoint origin = view()->viewport()->mapToGlobal(QPoint(x, y));
    return {origin, QSize(1, height)};
}

// The reverse of characterRect(). The component reports a negative position when no character is
// close to the point, and that must be caught before the conversion to an offset.
int SourceAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    const long position = view()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                                static_cast<unsigned long>(local.x()), static_cast<long>(local.y()));
    return position < 0 ? -1 : static_cast<int>(view()->offsets().offset(position));
}

void SourceAccessible::scrollToSubstring(int startIndex, int endIndex) {
    view()->scrollToRange({startIndex, std::max(0, endIndex - startIndex)});
}

QString SourceAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}
