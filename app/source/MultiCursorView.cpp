#include "source/MultiCursorView.h"

#include <EditorCore/Editing.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdint>

#include "source/TextReplacer.h"

using EditorCore::BatchResult;
using EditorCore::Text;
using EditorCore::TextEdit;
using EditorCore::TextRange;

namespace {

bool isNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\u0085' || u == u'\u2028' || u == u'\u2029';
}

// Pieces of a pasted text, one per line; CR LF counts as one break and empty pieces are kept.
QStringList pasteLines(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text.at(i))) continue;
        pieces.append(text.mid(start, i - start));
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    pieces.append(text.mid(start));
    return pieces;
}

Text toText(const QString& text) { return text.toStdU16String(); }

}  // namespace

MultiCursorView::MultiCursorView(QWidget* parent) : QsciScintilla(parent), offsets_(*this) {
    send(SCI_SETMULTIPLESELECTION, 1);
    send(SCI_SETADDITIONALSELECTIONTYPING, 0);
    send(SCI_SETADDITIONALCARETSVISIBLE, 1);
    send(SCI_SETADDITIONALCARETSBLINK, 0);
    // The component's wrapper answers every notified insertion or deletion with a walk from the start of
    // the document (for accessibility), which would make typing in a large document slow. Edits are
    // therefore noted just before they happen, and announced once they are done.
    send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int, int, int, int, int, int) {
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) noteEdit(position);
            });
}

void MultiCursorView::noteEdit(int position) {
    const qint64 location = offsets_.offset(position);
    pendingEdit_ = pendingEdit_ ? std::min(*pendingEdit_, location) : location;
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            flushQueued_ = false;
            flushEdits();
        },
        Qt::QueuedConnection);
}

void MultiCursorView::flushEdits() {
    if (const std::optional<qint64> location = std::exchange(pendingEdit_, std::nullopt)) Q_EMIT edited(*location);
}

bool MultiCursorView::event(QEvent* event) {
    const bool handled = QsciScintilla::event(event);
    flushEdits();
    return handled;
}

bool MultiCursorView::viewportEvent(QEvent* event) {
    const bool handled = QsciScintilla::viewportEvent(event);
    flushEdits();
    return handled;
}

void MultiCursorView::setText(const QString& text) {
    QsciScintilla::setText(text);
    flushEdits();
}

void MultiCursorView::cut() {
    QsciScintilla::cut();
    flushEdits();
}

void MultiCursorView::undo() {
    QsciScintilla::undo();
    flushEdits();
}

void MultiCursorView::redo() {
    QsciScintilla::redo();
    flushEdits();
}

long MultiCursorView::send(unsigned int message, qint64 wParam, qint64 lParam) const {
    return SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

std::vector<TextRange> MultiCursorView::editingRanges() const {
    const long count = send(SCI_GETSELECTIONS);
    std::vector<TextRange> ranges;
    ranges.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        const qint64 start = offsets_.offset(send(SCI_GETSELECTIONNSTART, i));
        const qint64 end = offsets_.offset(send(SCI_GETSELECTIONNEND, i));
        ranges.push_back({start, end - start});
    }
    std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) {
        return a.location != b.location ? a.location < b.location : a.length < b.length;
    });
    // Two carets that met at one place edit it once.
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
    return ranges;
}

TextRange MultiCursorView::primarySelection() const {
    const long main = send(SCI_GETMAINSELECTION);
    const qint64 start = offsets_.offset(send(SCI_GETSELECTIONNSTART, main));
    const qint64 end = offsets_.offset(send(SCI_GETSELECTIONNEND, main));
    return {start, end - start};
}

void MultiCursorView::selectSingle(TextRange range) {
    send(SCI_SETSELECTION, offsets_.position(range.end()), offsets_.position(range.location));
}

void MultiCursorView::selectRanges(const std::vector<TextRange>& ranges) {
    if (ranges.empty()) return;
    const qint64 length = textLength();
    const bool inside = std::all_of(ranges.begin(), ranges.end(), [length](const TextRange& r) {
        return r.location >= 0 && r.length >= 0 && r.end() <= length;
    });
    if (!inside) return;
    selectSingle(ranges.front());
    for (size_t i = 1; i < ranges.size(); ++i)
        send(SCI_ADDSELECTION, offsets_.position(ranges[i].end()), offsets_.position(ranges[i].location));
    send(SCI_SETMAINSELECTION, 0);
}

void MultiCursorView::setReplacer(TextReplacer* replacer) { replacer_ = replacer; }

bool MultiCursorView::replaceText(TextRange range, const QString& text, TextRange selection, bool reveal) {
    const qint64 length = textLength();
    if (isReadOnly() || range.location < 0 || range.length < 0 || range.end() > length) return false;
    const qint64 newLength = length - range.length + text.size();
    if (selection.location < 0 || selection.length < 0 || selection.end() > newLength) return false;
    const QByteArray bytes = text.toUtf8();
    // An undo group of its own: the change neither joins the typing before it nor the typing after it.
    send(SCI_BEGINUNDOACTION);
    send(SCI_SETTARGETRANGE, offsets_.position(range.location), offsets_.position(range.end()));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    send(SCI_ENDUNDOACTION);
    flushEdits();
    selectSingle(selection);
    if (reveal) scrollToRange(selection);
    return true;
}

void MultiCursorView::scrollToRange(TextRange range) {
    send(SCI_SCROLLRANGE, offsets_.position(range.end()), offsets_.position(range.location));
}

void MultiCursorView::apply(const std::vector<TextEdit>& edits) {
    if (edits.empty()) return;
    const auto replace = [this](TextRange range, const Text& text, TextRange selection) {
        const QString replacement = QString::fromStdU16String(text);
        return replacer_ ? replacer_->replace(range, replacement, selection)
                         : replaceText(range, replacement, selection);
    };
    if (edits.size() == 1) {
        replace(edits.front().range, edits.front().replacement, edits.front().selection);
        return;
    }
    const std::optional<BatchResult> result = fold(edits);
    if (!result || result->selections.empty()) {
        QApplication::beep();
        return;
    }
    if (replace(result->range, result->replacement, result->selections.front())) selectRanges(result->selections);
}

std::optional<BatchResult> MultiCursorView::fold(const std::vector<TextEdit>& edits) const {
    const qint64 length = textLength();
    qint64 low = edits.front().range.location;
    qint64 high = low;
    qint64 delta = 0;
    for (const TextEdit& edit : edits) {
        if (edit.range.location < 0 || edit.range.length < 0 || edit.range.end() > length) return std::nullopt;
        low = std::min<qint64>(low, edit.range.location);
        high = std::max<qint64>(high, edit.range.end());
        delta += static_cast<qint64>(edit.replacement.size()) - edit.range.length;
    }
    // The fold reads only the text between the first and the last edit. When every selection also lands
    // there, it runs on that span alone, so editing at several carets costs the span, not the document.
    bool withinSpan = true;
    qint64 before = 0;
    for (const TextEdit& edit : edits) {
        const qint64 location = edit.selection.location + before;
        withinSpan = withinSpan && location >= low && location + edit.selection.length <= high + delta;
        before += static_cast<qint64>(edit.replacement.size()) - edit.range.length;
    }
    if (!withinSpan) return EditorCore::Editing::batch(edits, toText(textIn({0, length})));

    std::vector<TextEdit> shifted;
    shifted.reserve(edits.size());
    for (const TextEdit& edit : edits)
        shifted.emplace_back(TextRange{edit.range.location - low, edit.range.length}, edit.replacement,
                             TextRange{edit.selection.location - low, edit.selection.length});
    std::optional<BatchResult> result = EditorCore::Editing::batch(shifted, toText(textIn({low, high - low})));
    if (!result) return std::nullopt;
    result->range.location += low;
    for (TextRange& selection : result->selections) selection.location += low;
    return result;
}

QString MultiCursorView::textIn(TextRange range) const {
    const qint64 start = offsets_.position(range.location);
    const qint64 end = offsets_.position(range.end());
    if (end <= start) return {};
    const auto* bytes =
        reinterpret_cast<const char*>(static_cast<intptr_t>(send(SCI_GETRANGEPOINTER, start, end - start)));
    return QString::fromUtf8(bytes, end - start);
}

void MultiCursorView::typeOverSelection(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_REPLACESEL, bytes.constData());
    flushEdits();
}

void MultiCursorView::insertText(const QString& text) {
    if (text.isEmpty()) return;
    if (marked_ || send(SCI_GETSELECTIONS) < 2) {
        typeOverSelection(text);
        return;
    }
    const Text typed = toText(text);
    std::vector<TextEdit> edits;
    for (const TextRange& range : editingRanges()) edits.push_back(EditorCore::Editing::type(typed, range));
    apply(edits);
}

void MultiCursorView::paste() {
    const QString pasted = QApplication::clipboard()->text();
    if (marked_ || send(SCI_GETSELECTIONS) < 2 || pasted.isEmpty()) {
        QsciScintilla::paste();
        flushEdits();
        return;
    }
    const std::vector<TextRange> ranges = editingRanges();
    const QStringList pieces = pasteLines(pasted);
    const bool onePerRange = static_cast<size_t>(pieces.size()) == ranges.size();
    std::vector<TextEdit> edits;
    for (size_t i = 0; i < ranges.size(); ++i)
        edits.push_back(
            EditorCore::Editing::type(toText(onePerRange ? pieces.at(static_cast<qsizetype>(i)) : pasted), ranges[i]));
    apply(edits);
}

void MultiCursorView::deleteBackward() {
    if (marked_ || send(SCI_GETSELECTIONS) < 2) {
        send(SCI_DELETEBACK);
        flushEdits();
    } else {
        deleteAtEditingRanges(true);
    }
}

void MultiCursorView::deleteForward() {
    if (marked_ || send(SCI_GETSELECTIONS) < 2) {
        send(SCI_CLEAR);
        flushEdits();
    } else {
        deleteAtEditingRanges(false);
    }
}

TextRange MultiCursorView::cluster(qint64 offset) const {
    const long line = send(SCI_LINEFROMPOSITION, offsets_.position(offset));
    const qint64 lineStart = offsets_.offset(send(SCI_POSITIONFROMLINE, line));
    const qint64 lineEnd = offsets_.offset(send(SCI_POSITIONFROMLINE, line + 1));
    const QString lineText = textIn({lineStart, lineEnd - lineStart});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lineText);
    finder.setPosition(static_cast<qsizetype>(offset - lineStart));
    const qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    finder.setPosition(start);
    const qsizetype end = finder.toNextBoundary();
    return {lineStart + start, (end < 0 ? lineText.size() : end) - start};
}

void MultiCursorView::deleteAtEditingRanges(bool backwards) {
    const qint64 length = textLength();
    std::vector<TextEdit> edits;
    for (const TextRange& range : editingRanges()) {
        TextRange gone = range;
        const qint64 at = backwards ? range.location - 1 : range.location;
        if (range.length == 0 && at >= 0 && at < length) gone = cluster(at);
        edits.emplace_back(gone, Text{}, TextRange{gone.location, 0});
    }
    apply(edits);
}

bool MultiCursorView::cancelOperation() {
    if (marked_ || send(SCI_GETSELECTIONS) < 2) return false;
    const TextRange primary = primarySelection();
    selectRanges({{primary.end(), 0}});
    return true;
}

void MultiCursorView::collapseToPrimary() {
    if (send(SCI_GETSELECTIONS) < 2) return;
    const long main = send(SCI_GETMAINSELECTION);
    send(SCI_SETSELECTION, send(SCI_GETSELECTIONNCARET, main), send(SCI_GETSELECTIONNANCHOR, main));
}

bool MultiCursorView::handleKey(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool command = modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    const bool several = !marked_ && send(SCI_GETSELECTIONS) > 1;
    switch (event->key()) {
        case Qt::Key_Backspace:
            if (command || !several) return false;
            deleteBackward();
            return true;
        case Qt::Key_Delete:
            if (command || !several) return false;
            deleteForward();
            return true;
        case Qt::Key_Escape:
            return modifiers == Qt::NoModifier && cancelOperation();
        default:
            break;
    }
    const QString text = event->text();
    if (!several || text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) || !text.at(0).isPrint())
        return false;
    insertText(text);
    return true;
}

void MultiCursorView::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event)) {
        event->accept();
        return;
    }
    // Moving with the keyboard leaves the primary selection only.
    if (isNavigationKey(event->key())) collapseToPrimary();
    QsciScintilla::keyPressEvent(event);
}

void MultiCursorView::mousePressEvent(QMouseEvent* event) {
    // Ctrl+click (the Command role) adds a caret; the primary selection stays the primary one.
    const bool adds = event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier;
    if (!adds || marked_) {
        QsciScintilla::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const long position =
        SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
    std::vector<TextRange> ranges{primarySelection()};
    for (const TextRange& range : editingRanges())
        if (range != ranges.front()) ranges.push_back(range);
    ranges.push_back({offsets_.offset(position), 0});
    selectRanges(ranges);
    event->accept();
}

void MultiCursorView::inputMethodEvent(QInputMethodEvent* event) {
    const bool commits = !event->commitString().isEmpty();
    const bool several = send(SCI_GETSELECTIONS) > 1;
    if (!marked_ && several && commits && event->preeditString().isEmpty()) {
        insertText(event->commitString());
        event->accept();
        return;
    }
    if (!marked_ && several && !event->preeditString().isEmpty()) {
        // The input method composes at the first place only; the commit is mirrored to the others.
        const std::vector<TextRange> ranges = editingRanges();
        composition_ = Composition{ranges, textLength()};
        selectSingle(ranges.front());
    }
    std::optional<Composition> committed;
    if (commits) committed = std::exchange(composition_, std::nullopt);
    QsciScintilla::inputMethodEvent(event);
    marked_ = !event->preeditString().isEmpty();
    if (!marked_ && !commits) composition_.reset();
    if (committed) mirror(*committed);
}

void MultiCursorView::mirror(const Composition& composition) {
    if (composition.ranges.empty()) return;
    const TextRange first = composition.ranges.front();
    const qint64 delta = textLength() - composition.length;
    const qint64 committed = first.length + delta;
    if (committed <= 0) return;
    const qint64 end = first.location + committed;
    const TextRange caret = primarySelection();
    if (caret.location != end || end > textLength()) return;
    const Text text = toText(textIn({first.location, committed}));
    std::vector<TextEdit> edits{TextEdit({end, 0}, Text{}, TextRange{end, 0})};
    for (size_t i = 1; i < composition.ranges.size(); ++i) {
        const TextRange& range = composition.ranges[i];
        edits.push_back(EditorCore::Editing::type(text, {range.location + delta, range.length}));
    }
    apply(edits);
}
