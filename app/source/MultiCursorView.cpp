#include "source/MultiCursorView.h"

#include <EditorCore/Editing.h>
#include <EditorCore/Graphemes.h>
#include <EditorCore/TextLines.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shell/Alerts.h"
#include "source/DocumentLoad.h"
#include "source/QtText.h"
#include "source/SourceAccessible.h"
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

// No real character is longer than this many UTF-16 units, so the text this far around a caret decides which
// character it stands in, however long its line.
constexpr qint64 clusterReach = 1024;

// Pieces of a pasted text, one per line; CR LF counts as one break and empty pieces are kept.
QStringList pasteLines(const QString& string) {
    const EditorCore::TextView text = QtText::view(string);
    QStringList pieces;
    int64_t start = 0;
    for (int64_t i = 0; i < static_cast<int64_t>(text.size());) {
        const int64_t terminator = EditorCore::TextLines::terminatorLength(text, i);
        if (terminator == 0) {
            ++i;
            continue;
        }
        pieces.append(string.mid(start, i - start));
        i += terminator;
        start = i;
    }
    pieces.append(string.mid(start));
    return pieces;
}

// Whether a key's text is typed, by the rule of Qt's own text widgets: a printable character, a format
// character (the joiners that build emoji and Persian words) or a private one. The component looks at the
// first UTF-16 unit alone and so drops format characters and everything beyond the basic plane (emoji).
bool isTyped(const QString& text) {
    if (text.isEmpty()) return false;
    const char32_t first = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : text.at(0).unicode();
    const QChar::Category category = QChar::category(first);
    return QChar::isPrint(first) || category == QChar::Other_Format || category == QChar::Other_PrivateUse;
}

// Keys that put text in (or break a line) and so cannot wait for a composition to end.
bool typesText(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && isTyped(event->text());
    }
}

}  // namespace

MultiCursorView::MultiCursorView(QWidget* parent) : QsciScintilla(parent), offsets_(*this) {
    SourceAccessible::install();
    send(SCI_SETMULTIPLESELECTION, 1);
    send(SCI_SETADDITIONALSELECTIONTYPING, 0);
    send(SCI_SETADDITIONALCARETSVISIBLE, hasFocus() ? 1 : 0);
    send(SCI_SETADDITIONALCARETSBLINK, 0);
    // The component's wrapper answers every notified insertion or deletion with a walk from the start of
    // the document (for accessibility), which would make typing in a large document slow. Edits are
    // therefore noted just before they happen, and announced once they are done.
    send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & SC_MOD_BEFOREINSERT) noteEdit(position, 0, length);
                if (type & SC_MOD_BEFOREDELETE) noteEdit(position, length, 0);
            });
    // The component scrolls itself (Page Down, going to the end, typing past the bottom, a found match) without
    // a word to its scroll bar's listeners; its own update notification says so every time.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_V_SCROLL) noteViewportChange();
        if (updated & SC_UPDATE_SELECTION) SourceAccessible::caretMoved(this);
    });
}

MultiCursorView::~MultiCursorView() = default;

void MultiCursorView::noteViewportChange() {
    if (viewportQueued_) return;
    viewportQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            viewportQueued_ = false;
            Q_EMIT viewportChanged();
        },
        Qt::QueuedConnection);
}

void MultiCursorView::resizeEvent(QResizeEvent* event) {
    QsciScintilla::resizeEvent(event);
    noteViewportChange();
}

void MultiCursorView::noteEdit(int position, int removedBytes, int insertedBytes) {
    completeInsertion();
    if (!pendingEdit_) pendingEdit_.emplace(offsets_.length());
    if (removedBytes > 0 && offsets_.breaksIndex(position, removedBytes)) indexBroken_ = true;
    if (insertedBytes > 0) {
        // Its length in UTF-16 units shows once it is made.
        pendingInsertion_ = {position, insertedBytes};
    } else {
        const qint64 location = offsets_.offset(position);
        pendingEdit_->add(location, offsets_.offset(position + removedBytes) - location, 0);
    }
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

void MultiCursorView::completeInsertion() {
    // Rebuilt once the edit that broke it is made.
    if (std::exchange(indexBroken_, false)) offsets_.rebuild();
    const std::optional<std::pair<int, int>> insertion = std::exchange(pendingInsertion_, std::nullopt);
    if (!insertion || !pendingEdit_) return;
    const auto [position, bytes] = *insertion;
    if (offsets_.breaksIndex(position, bytes)) offsets_.rebuild();
    const qint64 location = offsets_.offset(position);
    pendingEdit_->add(location, 0, offsets_.offset(position + bytes) - location);
}

void MultiCursorView::flushEdits() {
    completeInsertion();
    const std::optional<EditorCore::ChangedSpan> span = std::exchange(pendingEdit_, std::nullopt);
    if (!span) return;
    const std::optional<EditorCore::ChangedSpan::Replacement> replaced = span->replacement();
    const qint64 length = offsets_.length();
    // Edits that do not add up to the text are announced as the whole text replaced.
    const bool fits = replaced && span->length() == length;
    const qint64 location = fits ? replaced->from : 0;
    const qint64 removed = fits ? replaced->oldEnd - replaced->from : span->startLength();
    const qint64 added = fits ? replaced->newEnd - replaced->from : length;
    SourceAccessible::textChanged(this, location, added);
    Q_EMIT edited(location, removed, added);
    // The component's own change signal depends on the notifications turned off above.
    Q_EMIT textChanged();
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

void MultiCursorView::takeText(QString text) {
    load_.reset();
    QByteArray bytes = text.toUtf8();
    text = QString();
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    send(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_SETTEXT, bytes.constData());
    bytes = QByteArray();
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_EMPTYUNDOBUFFER);
    setReadOnly(readOnly);
    flushEdits();
}

void MultiCursorView::loadText(QString text) {
    load_ = std::make_unique<DocumentLoad>(*this, std::move(text));
    connect(load_.get(), &DocumentLoad::built, this, &MultiCursorView::finishLoading);
}

void MultiCursorView::finishLoading() {
    if (!load_) return;
    const std::unique_ptr<DocumentLoad> load = std::move(load_);
    void* document = load->take();
    if (!document) qBadAlloc();  // as for every allocation that fails
    // The old text goes and the new one comes as one replacement of the whole text.
    const bool readOnly = isReadOnly();
    noteEdit(0, static_cast<int>(send(SCI_GETLENGTH)), 0);
    SendScintilla(SCI_SETDOCPOINTER, 0, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0, document);  // the view's now
    setReadOnly(readOnly);
    noteEdit(0, 0, static_cast<int>(send(SCI_GETLENGTH)));
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_EMPTYUNDOBUFFER);
    flushEdits();
    Q_EMIT loaded();
}

void MultiCursorView::copyUtf8(QByteArray& into) const {
    const qint64 length = send(SCI_GETLENGTH);
    const qint64 gap = std::min<qint64>(send(SCI_GETGAPPOSITION), length);
    into.resize(length);
    // The two sides of the gap, each asked for alone, so that the component need not close the gap first.
    const auto copy = [&](qint64 from, qint64 count) {
        if (count <= 0) return;
        const auto* bytes =
            reinterpret_cast<const char*>(static_cast<intptr_t>(send(SCI_GETRANGEPOINTER, from, count)));
        std::memcpy(into.data() + from, bytes, static_cast<size_t>(count));
    };
    copy(0, gap);
    copy(gap, length - gap);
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
        const QString replacement = QtText::string(text);
        return replacer_ ? replacer_->replace(range, replacement, selection)
                         : replaceText(range, replacement, selection);
    };
    if (edits.size() == 1) {
        replace(edits.front().range, edits.front().replacement, edits.front().selection);
        return;
    }
    const std::optional<BatchResult> result = fold(edits);
    if (!result || result->selections.empty()) {
        Alerts::beep();
        return;
    }
    if (replace(result->range, result->replacement, result->selections.front())) selectRanges(result->selections);
}

// The fold reads only the text its edits span, so editing at several carets costs that span, not the document.
std::optional<BatchResult> MultiCursorView::fold(const std::vector<TextEdit>& edits) const {
    const qint64 length = textLength();
    const std::optional<TextRange> span = EditorCore::Editing::batchSpan(edits, length);
    if (!span) return std::nullopt;
    const QString text = textIn(*span);
    return EditorCore::Editing::batch(edits, QtText::view(text), span->location, length);
}

QString MultiCursorView::textIn(TextRange range) const {
    const qint64 start = offsets_.position(range.location);
    const qint64 end = offsets_.position(range.end());
    if (end <= start) return {};
    const auto* bytes =
        reinterpret_cast<const char*>(static_cast<intptr_t>(send(SCI_GETRANGEPOINTER, start, end - start)));
    return QString::fromUtf8(bytes, end - start);
}

qint64 MultiCursorView::lineStart(qint64 offset) const {
    const qint64 at = std::clamp<qint64>(offset, 0, textLength());
    // The component breaks lines at fewer characters than the core: the core's line starts within its line.
    const qint64 start = offsets_.lineStart(send(SCI_LINEFROMPOSITION, offsets_.position(at)));
    const QString line = textIn({start, at - start});
    return start + EditorCore::TextLines::lineStart(QtText::view(line), at - start);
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
    const Text typed = QtText::text(text);
    std::vector<TextEdit> edits;
    for (const TextRange& range : editingRanges()) edits.push_back(EditorCore::Editing::type(typed, range));
    apply(edits);
}

void MultiCursorView::endTypingStep() {
    send(SCI_BEGINUNDOACTION);
    send(SCI_ENDUNDOACTION);
}

void MultiCursorView::forgetUndo() {
    send(SCI_EMPTYUNDOBUFFER);
    setModified(false);
}

void MultiCursorView::paste() {
    QString pasted = QApplication::clipboard()->text();
    if (marked_ || send(SCI_GETSELECTIONS) < 2 || pasted.isEmpty()) {
        QsciScintilla::paste();
        flushEdits();
        return;
    }
    // The component converts its own pastes to the document's line ending; text pasted at several carets too.
    const QString newline = eolMode() == EolWindows ? QStringLiteral("\r\n")
                            : eolMode() == EolMac   ? QStringLiteral("\r")
                                                    : QStringLiteral("\n");
    pasted.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\r', u'\n')
        .replace(QLatin1String("\n"), newline);
    const std::vector<TextRange> ranges = editingRanges();
    const QStringList pieces = pasteLines(pasted);
    const bool onePerRange = static_cast<size_t>(pieces.size()) == ranges.size();
    std::vector<TextEdit> edits;
    for (size_t i = 0; i < ranges.size(); ++i)
        edits.push_back(EditorCore::Editing::type(
            QtText::text(onePerRange ? pieces.at(static_cast<qsizetype>(i)) : pasted), ranges[i]));
    apply(edits);
}

void MultiCursorView::deleteBackward() {
    if (!marked_ && send(SCI_GETSELECTIONS) > 1) {
        deleteAtEditingRanges(true);
    } else if (!deleteCharacter(true)) {
        send(SCI_DELETEBACK);
        flushEdits();
    }
}

void MultiCursorView::deleteForward() {
    if (!marked_ && send(SCI_GETSELECTIONS) > 1) {
        deleteAtEditingRanges(false);
    } else if (!deleteCharacter(false)) {
        send(SCI_CLEAR);
        flushEdits();
    }
}

bool MultiCursorView::deleteCharacter(bool backwards) {
    const TextRange caret = primarySelection();
    if (marked_ || caret.length > 0 || isReadOnly()) return false;
    const qint64 at = backwards ? caret.location - 1 : caret.location;
    if (at < 0 || at >= textLength()) return false;
    // The component's own deletion, so that it joins the typing before it in one undo step as its own does.
    const TextRange gone = cluster(at);
    const qint64 from = offsets_.position(gone.location);
    send(SCI_DELETERANGE, from, offsets_.position(gone.end()) - from);
    send(SCI_SCROLLCARET);
    flushEdits();
    return true;
}

TextRange MultiCursorView::cluster(qint64 offset) const {
    // A character never spans a line break other than CR LF, which ends the component's line too.
    const long line = send(SCI_LINEFROMPOSITION, offsets_.position(offset));
    const qint64 lineStart = offsets_.offset(send(SCI_POSITIONFROMLINE, line));
    const qint64 lineEnd =
        line + 1 < send(SCI_GETLINECOUNT) ? offsets_.offset(send(SCI_POSITIONFROMLINE, line + 1)) : textLength();
    // A start inside a surrogate pair is read from after the pair.
    const qint64 start = offsets_.offset(offsets_.position(std::max(lineStart, offset - clusterReach)));
    const qint64 end = std::min(lineEnd, offset + clusterReach + 1);
    const QString around = textIn({start, end - start});
    const TextRange found = EditorCore::Graphemes::cluster(QtText::view(around), offset - start);
    return {start + found.location, found.length};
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
            if (command) return false;
            deleteBackward();
            return true;
        case Qt::Key_Delete:
            // Shift+Delete at one caret is the component's Cut.
            if (command || (!several && (modifiers & Qt::ShiftModifier))) return false;
            deleteForward();
            return true;
        case Qt::Key_Escape:
            return modifiers == Qt::NoModifier && cancelOperation();
        default:
            break;
    }
    const QString text = event->text();
    if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) || !isTyped(text)) return false;
    // At one caret the component types what it does not drop.
    if (!several && text.at(0).isPrint()) return false;
    insertText(text);
    return true;
}

bool MultiCursorView::moveByCharacter(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool left = event->key() == Qt::Key_Left;
    if ((!left && event->key() != Qt::Key_Right) || (modifiers & ~Qt::ShiftModifier) || marked_ ||
        send(SCI_GETSELECTIONS) != 1)
        return false;
    const bool extend = modifiers & Qt::ShiftModifier;
    // Without Shift a selection collapses to its edge, which the component does.
    if (!extend && !send(SCI_GETSELECTIONEMPTY)) return false;
    const qint64 caret = offsets_.offset(send(SCI_GETCURRENTPOS));
    if (left ? caret == 0 : caret >= textLength()) return false;
    const long target = offsets_.position(left ? cluster(caret - 1).location : cluster(caret).end());
    const unsigned int step =
        left ? (extend ? SCI_CHARLEFTEXTEND : SCI_CHARLEFT) : (extend ? SCI_CHARRIGHTEXTEND : SCI_CHARRIGHT);
    // The component steps by code point. Its own steps keep what it remembers (the column for Up and Down, the
    // anchor) and scroll as it does.
    for (long position = send(SCI_GETCURRENTPOS); left ? position > target : position < target;) {
        send(step);
        const long moved = send(SCI_GETCURRENTPOS);
        if (moved == position) break;
        position = moved;
    }
    return true;
}

void MultiCursorView::keyPressEvent(QKeyEvent* event) {
    committedForMethod_.reset();
    // The input method passed on a key while it composes: what it shows is kept as typed, then the key acts.
    if (marked_ && typesText(event)) commitComposition();
    if (handleKey(event)) {
        event->accept();
        return;
    }
    // Moving with the keyboard leaves the primary selection only.
    if (isNavigationKey(event->key())) collapseToPrimary();
    if (moveByCharacter(event)) {
        event->accept();
        return;
    }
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

// The component hides its own caret without the focus but keeps drawing the extra ones.
void MultiCursorView::focusInEvent(QFocusEvent* event) {
    send(SCI_SETADDITIONALCARETSVISIBLE, 1);
    QsciScintilla::focusInEvent(event);
}

void MultiCursorView::focusOutEvent(QFocusEvent* event) {
    send(SCI_SETADDITIONALCARETSVISIBLE, 0);
    QsciScintilla::focusOutEvent(event);
}

void MultiCursorView::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    // A method that commits when it is reset sends once more what commitComposition kept: it is not typed twice.
    const std::optional<QString> kept = std::exchange(committedForMethod_, std::nullopt);
    const bool repeated = !marked_ && !event->commitString().isEmpty() && kept == event->commitString();
    const QString commit = repeated ? QString() : event->commitString();
    const QString preedit = event->preeditString();
    if (!repeated && (commit.isEmpty() || preedit.isEmpty())) {
        compose(event);
        return;
    }
    // The component shows an event that commits and starts composing again only as the commit: its parts go
    // one after the other, so that the new composition shows and every caret gets the committed text.
    if (!commit.isEmpty()) {
        QInputMethodEvent committing;
        committing.setCommitString(commit, event->replacementStart(), event->replacementLength());
        compose(&committing);
    }
    if (!preedit.isEmpty()) {
        QInputMethodEvent composing(preedit, event->attributes());
        compose(&composing);
    }
}

void MultiCursorView::compose(QInputMethodEvent* event) {
    const bool commits = !event->commitString().isEmpty();
    const bool several = send(SCI_GETSELECTIONS) > 1;
    if (!marked_ && several && commits && event->preeditString().isEmpty()) {
        insertText(event->commitString());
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
    preedit_ = event->preeditString();
    marked_ = !preedit_.isEmpty();
    if (!marked_ && !commits && composition_) {
        // Cancelled: nothing was typed, and every caret comes back.
        const Composition cancelled = *std::exchange(composition_, std::nullopt);
        if (textLength() == cancelled.length) selectRanges(cancelled.ranges);
    }
    if (committed) mirror(*committed);
}

void MultiCursorView::commitComposition() {
    // Asked to, the platform's input method commits at once, as Qt's own text widgets expect.
    QGuiApplication::inputMethod()->commit();
    if (!marked_) return;
    const QString kept = preedit_;
    QInputMethodEvent commit;
    commit.setCommitString(kept);
    compose(&commit);
    QGuiApplication::inputMethod()->reset();
    committedForMethod_ = kept;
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
    const Text text = QtText::text(textIn({first.location, committed}));
    std::vector<TextEdit> edits{TextEdit({end, 0}, Text{}, TextRange{end, 0})};
    for (size_t i = 1; i < composition.ranges.size(); ++i) {
        const TextRange& range = composition.ranges[i];
        edits.push_back(EditorCore::Editing::type(text, {range.location + delta, range.length}));
    }
    apply(edits);
}
