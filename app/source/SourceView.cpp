/*
 * Builds the Markdown source editor on top of the multi-caret view: it styles the component,
 * places the line ruler and find bar around the text, and gives Tab, Backtab and Return their
 * Markdown behaviour. Construction runs configure(), which creates the highlighter, spell checker
 * and ruler before the font and colours are applied, because those steps use them. Keys arrive
 * through handleKey(), which either edits the text or passes the key to the base class. Edits flow
 * back through the `edited` signal to the ruler and, once it exists, the find bar. Changes to
 * size, font or visible chrome end in layoutChrome().
 */
#include "source/SourceView.h"

#include <EditorCore/Markdown.h>
#include <EditorCore/TextLines.h>

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>

#include "shell/Localization.h"
#include "source/EditorColor.h"
#include "source/FindBar.h"
#include "source/Highlighter.h"
#include "source/Indicators.h"
#include "source/KeyBindings.h"
#include "source/LineNumbers.h"
#include "source/QtText.h"
#include "source/SpellChecking.h"

using EditorCore::LineAction;
using EditorCore::Text;
using EditorCore::TextEdit;
using EditorCore::TextRange;

namespace {

const EditorColor textColor = editorColor(QColor(0x26, 0x26, 0x26), 0xDFDFDF);
const EditorColor accentColor = editorColor(QColor(0x00, 0x7A, 0xFF), 0x0A84FF);
const EditorColor selectionColor = editorColor(QColor(0xB3, 0xD7, 0xFF), 0x3F638B);

constexpr int lineSpacingAbove = 2;  // with the spacing below: five points between lines
constexpr int lineSpacingBelow = 3;
constexpr int tabCells = 4;

}  // namespace

SourceView::SourceView(QWidget* parent) : MultiCursorView(parent) { configure(); }

SourceView::~SourceView() = default;

void SourceView::configure() {
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The component's own margins stay at zero width; line numbers are drawn by the separate
    // LineNumbers widget beside the viewport.
    for (int margin = 0; margin < 5; ++margin) setMarginWidth(margin, 0);
    send(SCI_SETMARGINLEFT, 0, horizontalInset);
    send(SCI_SETMARGINRIGHT, 0, horizontalInset);
    send(SCI_SETEXTRAASCENT, lineSpacingAbove);
    send(SCI_SETEXTRADESCENT, lineSpacingBelow);
    send(SCI_SETCARETWIDTH, 2);
    // Visible annotations make the component lay out every line of a new text at once.
    send(SCI_ANNOTATIONSETVISIBLE, ANNOTATION_HIDDEN);
    setSoftWrap(true);
    setTabWidth(tabCells);
    setIndentationsUseTabs(true);
    setAutoIndent(false);
    setBraceMatching(NoBraceMatch);
    setCaretLineVisible(false);
    setAccessibleName(Localization::text("Markdown source"));
    clearShadowingKeyBindings(*this);

    highlighter_ = std::make_unique<Highlighter>(*this);
    spelling_ = std::make_unique<SpellChecking>(*this);
    lineNumbers_ = new LineNumbers(*this);
    // Connected before the width check below, and Qt calls slots in connection order, so the ruler
    // is invalidated before its thickness is asked for.
    connect(this, &MultiCursorView::edited, lineNumbers_, &LineNumbers::invalidate);
    // A line count with one more digit widens the ruler.
    connect(this, &MultiCursorView::edited, this, [this] {
        if (!lineNumbers_->isHidden() && lineNumbers_->width() != lineNumbers_->thickness()) layoutChrome();
    });
    // SCN_UPDATEUI also fires for scrolling and selection changes, which `edited` does not report.
    // The qOverload picks the update() without arguments.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, lineNumbers_, qOverload<>(&QWidget::update));
    // Has to come last: it reaches applyColors() and layoutChrome(), which use the highlighter and
    // the ruler without a null check.
    updateFont();
}

QFont SourceView::sourceFont(double size) const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Sizes are logical pixels; the component takes typographic points.
    font.setPointSizeF(size * 72.0 / logicalDpiY());
    font.setWeight(QFont::Normal);
    return font;
}

void SourceView::setPointSize(double size) {
    pointSize_ = size;
    updateFont();
}

void SourceView::updateFont() {
    setFont(sourceFont(pointSize_));
    applyColors();
    layoutChrome();  // the ruler's labels changed size
    lineNumbers_->update();
}

void SourceView::applyColors() {
    const bool dark = isDarkAppearance(palette());
    setPaper(canvas().resolve(dark));
    setColor(textColor.resolve(dark));
    setCaretForegroundColor(accentColor.resolve(dark));
    // The setter above colours the main caret only; additional carets, like additional selections
    // below, have a colour of their own in the component.
    SendScintilla(SCI_SETADDITIONALCARETFORE, accentColor.resolve(dark));
    setSelectionBackgroundColor(selectionColor.resolve(dark));
    SendScintilla(SCI_SETADDITIONALSELBACK, selectionColor.resolve(dark));
    SendScintilla(SCI_INDICSETFORE, Indicators::composingOver, selectionColor.resolve(dark));
    // setPalette() sends a PaletteChange, which brings changeEvent() back into this method. The
    // comparison ends that: the nested call finds Base already set and does not set it again.
    if (palette().color(QPalette::Base) != canvas().resolve(dark)) {
        QPalette own = palette();
        own.setColor(QPalette::Base, canvas().resolve(dark));
        setPalette(own);
    }
    // Runs after the palette is settled, so the highlighter sees the final Base colour.
    highlighter_->recolor(palette());
    lineNumbers_->update();
}

void SourceView::changeEvent(QEvent* event) {
    MultiCursorView::changeEvent(event);
    // Palette changes during set-up come before the features exist; set-up colours them itself.
    if (event->type() == QEvent::PaletteChange && highlighter_) applyColors();
}

void SourceView::resizeEvent(QResizeEvent* event) {
    MultiCursorView::resizeEvent(event);
    layoutChrome();
}

// Creates the bar on first use, as a child owned by this view. Code that only wants to know about
// an existing bar must test findBar_ instead, since calling this makes one.
FindBar& SourceView::findBar() {
    if (!findBar_) {
        findBar_ = new FindBar(*this, this);
        findBar_->hide();
        connect(findBar_, &FindBar::shownChanged, this, &SourceView::layoutChrome);
        connect(this, &MultiCursorView::edited, findBar_, &FindBar::textEdited);
    }
    return *findBar_;
}

// Places the bar and the ruler by hand, as no Qt layout manages them, and reserves their room
// through the viewport margins. With a bar 30 high and a ruler 40 wide, the ruler starts at y = 30
// and the text at x = 40, y = 30 + verticalInset. isHidden() is used because isVisible() is also
// false while the window itself is not yet shown, which would lose the room during set-up.
void SourceView::layoutChrome() {
    const int bar = !findBar_ || findBar_->isHidden() ? 0 : findBar_->sizeHint().height();
    const int ruler = lineNumbers_->isHidden() ? 0 : lineNumbers_->thickness();
    if (findBar_) findBar_->setGeometry(0, 0, width(), bar);
    lineNumbers_->setGeometry(0, bar, ruler, height() - bar);
    setViewportMargins(ruler, bar + verticalInset, 0, verticalInset);
}

void SourceView::setLineNumbersVisible(bool visible) {
    lineNumbers_->setHidden(!visible);
    layoutChrome();
}

bool SourceView::lineNumbersVisible() const { return !lineNumbers_->isHidden(); }

void SourceView::setSoftWrap(bool wrap) {
    // Comes first because the component chooses a layout cache of its own when the wrap mode
    // changes; the unwrapped case below then overrides that choice.
    setWrapMode(wrap ? WrapWord : WrapNone);
    send(SCI_SETHSCROLLBAR, wrap ? 0 : 1);
    // Unwrapped, the component keeps only the caret's line laid out, and lays it out again whole after drawing any
    // other: the caret's line keeps its layout beside those on screen, so that an edit to a long line measures
    // again only what it changed. (Wrapped, it keeps every line's.)
    if (!wrap) send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
}

bool SourceView::softWrap() const { return wrapMode() != WrapNone; }

void SourceView::highlight() {
    highlighter_->highlight();
    spelling_->check();
    // Tested directly, as findBar() would create a bar just to refresh it.
    if (findBar_) findBar_->refresh();
}

void SourceView::setSpellChecking(bool enabled) { spelling_->setEnabled(enabled); }

bool SourceView::spellChecking() const { return spelling_->isEnabled(); }

void SourceView::findText(FindAction action) { findBar().perform(action); }

bool SourceView::handleKey(QKeyEvent* event) {
    if (isUnboundTypingChord(*this, *event)) return true;
    // Enter on the numeric keypad carries KeypadModifier; masking it makes that key behave as
    // Return does.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Tab:
            if (modifiers != Qt::NoModifier) break;
            insertTab();
            return true;
        case Qt::Key_Backtab:
            // Shift+Tab arrives as Key_Backtab with Shift still set, so Shift is allowed here. Any
            // other modifier leaves the key to the base class.
            if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) break;
            insertBacktab();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) break;
            insertNewline();
            return true;
        default:
            break;
    }
    return MultiCursorView::handleKey(event);
}

// A lone caret gets a tab character, and so does text being composed. Any selection, even within
// one line, or several carets indent lines instead, so that Tab does not overwrite selected text.
void SourceView::insertTab() {
    const std::vector<TextRange> ranges = editingRanges();
    if (hasMarkedText() || (ranges.size() == 1 && ranges.front().length == 0))
        typeOverSelection(QStringLiteral("\t"));
    else
        changeLines(LineAction::Kind::indent);
}

void SourceView::insertBacktab() {
    // During composition nothing is changed, yet handleKey() still reports the key as handled, so
    // it does not move the focus.
    if (!hasMarkedText()) changeLines(LineAction::Kind::outdent);
}

void SourceView::changeLines(LineAction action) {
    // Kept in a local because QtText::view() only borrows the string's storage. The edits are
    // computed against this text, which must still be current when apply() folds them into one
    // undo step.
    const QString text = textIn({0, textLength()});
    apply(EditorCore::Editing::changes(action, QtText::view(text), editingRanges()));
}

// Judges the line ending from the first line alone, terminator included, so the cost does not grow
// with the document. For "a\r\nb" the second line starts at 3 and "a\r\n" is examined. A negative
// position means there is no second line, and the whole text is taken.
Text SourceView::documentNewline() const {
    const long secondLine = send(SCI_POSITIONFROMLINE, 1);
    const qint64 firstLineEnd = secondLine < 0 ? textLength() : offsets().offset(secondLine);
    return EditorCore::Markdown::newline(QtText::view(textIn({0, firstLineEnd})));
}

void SourceView::insertNewline() {
    const std::vector<TextRange> ranges = editingRanges();
    const Text newline = documentNewline();
    if (!hasMarkedText() && ranges.size() > 1) {
        std::vector<TextEdit> edits;
        edits.reserve(ranges.size());
        // With several ranges each one gets a bare newline, without list continuation, and the
        // batch is undone in one step.
        for (const TextRange& range : ranges) edits.push_back(EditorCore::Editing::type(newline, range));
        apply(edits);
        return;
    }
    const TextRange caret = ranges.front();
    if (hasMarkedText() || caret.length > 0) {
        typeOverSelection(QtText::string(newline));
        return;
    }
    // The part of the caret's line before it. The component breaks lines at CR and LF only; the document's
    // other terminators end a line within the component's.
    const long line = send(SCI_LINEFROMPOSITION, offsets().position(caret.location));
    const qint64 componentLineStart = offsets().offset(send(SCI_POSITIONFROMLINE, line));
    const QString componentLine = textIn({componentLineStart, caret.location - componentLineStart});
    const EditorCore::TextView beforeCaret = QtText::view(componentLine);
    // Finds the core's line start within the component's line. If that line starts at 100, the
    // caret is at 112 and the core's last break ends 5 units in, `within` is 5, lineStart is 105
    // and continuation() sees the last 7 units.
    const qint64 within = EditorCore::TextLines::lineStart(beforeCaret, static_cast<int64_t>(beforeCaret.size()));
    const qint64 lineStart = componentLineStart + within;
    // Three outcomes: no value means a plain newline, an empty value ends the list, and anything
    // else is the prefix placed after the newline on the new line.
    const std::optional<Text> continuation = EditorCore::Markdown::continuation(beforeCaret.substr(within));
    if (!continuation) {
        insertText(QtText::string(newline));
    } else if (continuation->empty()) {
        // A list item with nothing before the caret: the marker goes and the list ends.
        selectRanges({{lineStart, caret.location - lineStart}});
        // Typing nothing over the selection deletes the marker. No newline is added, so the caret
        // stays on the now shortened line.
        typeOverSelection(QString());
    } else {
        insertText(QtText::string(newline + *continuation));
    }
}

void SourceView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu's commands act where the person clicked.
    setFocus(Qt::MouseFocusReason);
    auto menu = std::make_unique<QMenu>();
    // Receivers have to fill the menu during this call, since it is tested for emptiness right
    // after, and must not keep the pointer: the menu is destroyed when this method returns.
    Q_EMIT contextMenuRequested(menu.get());
    // A view outside an editor window offers the component's own commands.
    if (menu->isEmpty()) menu.reset(createStandardContextMenu());
    if (!menu) return;
    const long position = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(event->pos().x()),
                                        static_cast<long>(event->pos().y()));
    // A negative position means the click was not close to a character, so there is no word to
    // offer suggestions for.
    if (position >= 0) spelling_->addSuggestions(*menu, offsets().offset(position));
    menu->exec(event->globalPos());
}

void SourceView::wheelEvent(QWheelEvent* event) {
    // Zooming belongs to the window, which sizes source and preview together.
    if (event->modifiers() & Qt::ControlModifier) {
        // An ignored wheel event is passed on by Qt to the parent widget, which is how the window
        // gets it; calling the base class here would let the component zoom by itself.
        event->ignore();
        return;
    }
    MultiCursorView::wheelEvent(event);
}
