/*
 * Drives one editor tab, tying the source view to its document, the preview, the folder sidebar
 * and the quick panel. A text enters through load, at once when small and on another thread when
 * large, and showLoadedText finishes both ways. Edits come back through storageEdited, which
 * raises revision_, tells the preview and restarts the highlight timer; scrolling reaches the
 * preview through a second timer. setMode decides which panes show, and actions such as jump and
 * findText leave reading mode through it first. windowWillClose stops the timers and the preview
 * before the destructor deletes the window.
 */
#include "window/EditorWindow.h"

#include <EditorCore/Markdown.h>
#include <EditorCore/Navigation.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <chrono>

#include "document/DocumentStore.h"
#include "document/MarkdownDocument.h"
#include "shell/Application.h"
#include "shell/Document.h"
#include "shell/DocumentController.h"
#include "shell/ExtraCommand.h"
#include "shell/Localization.h"
#include "shell/ResponderChain.h"
#include "shell/Settings.h"
#include "source/LineFlash.h"
#include "source/LineNumbers.h"
#include "source/QtText.h"
#include "source/SourceView.h"
#include "window/BlockMenus.h"
#include "window/DocumentFocus.h"
#include "window/DocumentWindow.h"
#include "window/EditorActions.h"
#include "window/EditorFolder.h"
#include "window/EditorLayout.h"
#include "window/NoticeBar.h"
#include "window/TabGroupWindow.h"
#include "window/TabSuspension.h"
#include "window/TextCommands.h"
#include "window/WindowPreviewHost.h"

namespace {
constexpr auto modeKey = "mode";

// Seconds on the steady clock, good only for comparing visits with each other: setting the
// system's time cannot change their order.
double uptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The UTF-8 length of `string`, counted without converting it (a large document is counted in place).
qint64 utf8Length(const QString& string) {
    // For example "aé€" counts 1 + 2 + 3 = 6, and an emoji outside the basic plane counts 2 + 2 =
    // 4 for its two units.
    qint64 length = 0;
    for (const QChar character : string) {
        const char16_t unit = character.unicode();
        // A surrogate pair is one four-byte scalar: two bytes for each half.
        length += unit < 0x80 ? 1 : unit < 0x800 ? 2 : QChar::isSurrogate(unit) ? 2 : 3;
    }
    return length;
}

// Bold, Italic, Inline Code, Link: the Format menu's items carry the index as their tag.
struct Wrapping {
    const char16_t* left;
    const char16_t* right;
};
// The order is the contract with the menu tags: tag 0 gives the same marks on both sides, tag 3
// the unequal pair of a link. A new entry goes at the end.
constexpr std::array<Wrapping, 4> wrappings{{{u"**", u"**"}, {u"*", u"*"}, {u"`", u"`"}, {u"[", u"](https://)"}}};
}  // namespace

// Members are initialised in the order the header declares them, so text_ and window_ must stand
// before layout_, which dereferences both, and text_ before flash_ and scrollSync_.
EditorWindow::EditorWindow(const QString& initialText)
    : text_(new SourceView),
      window_(new DocumentWindow(this)),
      layout_(new EditorLayout(*window_, *text_)),
      previewHost_(std::make_unique<WindowPreviewHost>(*this)),
      previews_(*previewHost_),
      commands_(std::make_unique<TextCommands>(*this)),
      actions_(std::make_unique<EditorActions>(*this)),
      focus_(std::make_unique<DocumentFocus>(*this)),
      flash_(new LineFlash(*text_)),
      scrollSync_(*text_) {
    connect(layout_, &EditorLayout::modeChosen, this, &EditorWindow::switchMode);
    connect(layout_, &EditorLayout::buttonClicked, this, &EditorWindow::runHeaderButton);
    connect(layout_, &EditorLayout::filesDropped, this, &EditorWindow::open);
    // Only the key window's sidebar sets the width all windows of the folder take.
    connect(layout_, &EditorLayout::sidebarMoved, this, [this](int width) {
        // 160 is the narrowest sidebar the divider limits allow, so a smaller reported width is
        // not passed on to the folder. The other windows pick the stored width up in becameKey.
        if (folder_ && isKey() && folder_->isSidebarVisible() && width >= 160) folder_->setSidebarWidth(width);
    });

    text_->setReplacer(this);
    connect(text_, &MultiCursorView::edited, this, &EditorWindow::storageEdited);
    connect(text_, &QsciScintilla::modificationChanged, this, [this](bool edited) {
        window_->setWindowModified(edited);
        if (document_) Q_EMIT document_->editedChanged(edited);
    });
    connect(text_, &MultiCursorView::viewportChanged, this, &EditorWindow::scrolled);
    connect(text_, &SourceView::contextMenuRequested, this, &EditorWindow::fillContextMenu);

    highlightWork_.setSingleShot(true);
    highlightWork_.setInterval(highlightDelay);
    connect(&highlightWork_, &QTimer::timeout, this, &EditorWindow::highlight);
    scrollWork_.setSingleShot(true);
    scrollWork_.setInterval(scrollSyncDelay);
    connect(&scrollWork_, &QTimer::timeout, this, &EditorWindow::syncPreview);

    // Connected before load runs below, so that the end of a load on another thread cannot go
    // unheard.
    connect(text_, &MultiCursorView::loaded, this, &EditorWindow::textLoaded);
    // A key typed while a text is loading waits for the text rather than being lost on a read-only view.
    text_->installEventFilter(this);

    // More UTF-16 units than the large size means more bytes still: a large text is never counted.
    const qint64 bytes = initialText.size() > largeDocumentBytes ? initialText.size() : utf8Length(initialText);
    load(initialText);
    // The initial text is no step to undo. A large text is not in the view yet at this point, so
    // textLoaded forgets the undo steps once more when it is.
    forgetUndo();
    setMode(startingMode(storedMode(), bytes), false);
}

// The order matters. The folder goes first because it owns the sidebar, which lies among the
// widgets of this window. The view then lets go of this object as its replacer and event filter,
// and the preview takes its own view out of the reader pane, all before the window is deleted.
EditorWindow::~EditorWindow() {
    folder_.reset();
    text_->setReplacer(nullptr);
    text_->removeEventFilter(this);
    previews_.close();
    delete window_;
}

DocumentWindow* EditorWindow::window() const { return window_; }

EditorWindow* EditorWindow::find(const MarkdownDocument& document) {
    // The cast is unchecked: a document's view has to be an EditorWindow, as attach makes it. A
    // document without a view gives null.
    return static_cast<EditorWindow*>(document.view());
}

EditorWindow& EditorWindow::of(MarkdownDocument& document) {
    if (EditorWindow* shown = find(document)) return *shown;
    // The window takes the string over without a copy; the document keeps none.
    return attach(document, std::make_unique<EditorWindow>(document.takeTextForView()));
}

EditorWindow& EditorWindow::attach(MarkdownDocument& document, std::unique_ptr<EditorWindow> editor) {
    // Taken before the move below, which leaves `editor` empty; from then on the document owns the
    // window.
    EditorWindow& shown = *editor;
    document.setView(std::move(editor));
    shown.setDocument(&document);
    return shown;
}

Document* EditorWindow::document() const { return document_; }

// Disconnects nothing, so a window is given one document and keeps it. The constructor connected
// storageEdited to the same signal earlier, and Qt calls slots in the order of connection: when
// the document hears of an edit, revision_ and the size have already followed it.
void EditorWindow::setDocument(MarkdownDocument* document) {
    document_ = document;
    connect(text_, &MultiCursorView::edited, document, &MarkdownDocument::textEdited);
    connect(document, &MarkdownDocument::renamed, this, &EditorWindow::documentRenamed);
    connect(document, &MarkdownDocument::fileMissingChanged, this, [this](bool missing) {
        fileMissing_ = missing;
        documentRenamed();
    });
    // Read after connecting: the signal reports changes only, so the state the document already
    // has must be fetched once.
    fileMissing_ = document->isFileMissing();
    NoticeBar& bar = layout_->notice();
    connect(&document->notice(), &DocumentNotice::changed, this, &EditorWindow::showNotice);
    connect(&bar, &NoticeBar::closed, &document->notice(), &DocumentNotice::dismiss);
    showNotice();
    documentRenamed();
}

void EditorWindow::showNotice() {
    NoticeBar& bar = layout_->notice();
    // The choices below keep this reference, so they may run only while the document lives.
    // document_ is used unchecked because setDocument stores it before it connects or calls this
    // method.
    DocumentNotice& notice = document_->notice();
    if (notice.message().isEmpty()) {
        bar.dismiss();
        return;
    }
    std::vector<NoticeBar::Choice> choices;
    for (const QString& title : notice.choices())
        choices.push_back({title, [&notice, title] { notice.choose(title); }});
    bar.present(notice.message(), std::move(choices), notice.isClosable());
}

QWidget* EditorWindow::dialogParent() const { return window_; }

QString EditorWindow::workspaceRoot() const { return folder_ ? folder_->root() : QString(); }

QUrl EditorWindow::fileURL() const { return document_ ? document_->fileURL() : QUrl(); }

// An empty view alone is not enough. The text may still be loading, an input method may hold
// characters not yet committed, or something may have been typed and deleted again, which the undo
// history shows. A window without a document is not pristine either.
bool EditorWindow::isPristine() const {
    return document_ && document_->fileURL().isEmpty() && !isEdited() && !text_->isLoading() && text_->length() == 0 &&
           !text_->hasMarkedText() && !text_->isUndoAvailable();
}

// True means the window may go: a window without a document has nobody to ask, otherwise the
// controller's answer counts.
bool EditorWindow::close() { return !document_ || document_->controller().close(*document_); }

void EditorWindow::open(const QList<QUrl>& urls) {
    if (document_) document_->controller().openURLs(urls, this);
}

void EditorWindow::openFile(const QString& path) {
    if (document_) document_->controller().openFile(QUrl::fromLocalFile(path), this, std::nullopt);
}

void EditorWindow::newWindowForTab() {
    if (document_) document_->controller().newTab(this);
}

void EditorWindow::runHeaderButton(HeaderButtons::Button button) {
    for (const HeaderButtons::Spec& spec : HeaderButtons::all()) {
        if (spec.button != button) continue;
        // The buttons run the menu items of the same commands, from this window's source.
        if (Application* application = Application::instance()) application->perform(spec.command, text_, spec.extra);
    }
}

void EditorWindow::fillContextMenu(QMenu* menu) {
    Application* application = Application::instance();
    if (!application) return;
    // The Edit menu's own items; none marks a separator.
    const std::optional<CommandId> commands[] = {CommandId::undo, CommandId::redo,  std::nullopt, CommandId::cut,
                                                 CommandId::copy, CommandId::paste, std::nullopt, CommandId::selectAll};
    for (const std::optional<CommandId> command : commands) {
        if (!command) {
            menu->addSeparator();
        } else if (QAction* item = application->item(*command)) {
            // The menu only lists the application's own action and does not own it, so the action
            // outlives this menu.
            menu->addAction(item);
        }
    }
    application->chain().watch(menu);
}

// Whatever reads the text of a window that is loading one waits for it: only the view holds the text, so that a
// document of megabytes is not in memory twice over while it loads.
QString EditorWindow::string() const {
    text_->finishLoading();
    // Straight from the view's own buffer: one copy of a large text less than QsciScintilla::text() makes.
    return text_->textIn({0, text_->textLength()});
}

QString EditorWindow::textIn(EditorCore::TextRange range) const {
    text_->finishLoading();
    return text_->textIn(range);
}

// Counts UTF-16 units, the measure of the offsets used here, whereas text_->length() in followSize
// and isPristine counts bytes of UTF-8.
qint64 EditorWindow::textLength() const {
    text_->finishLoading();
    return text_->textLength();
}

TextSnapshot EditorWindow::snapshot() const {
    text_->finishLoading();
    return TextSnapshot::of(*text_);
}

qint64 EditorWindow::lineStart(qint64 offset) const {
    text_->finishLoading();
    return text_->lineStart(offset);
}

void EditorWindow::loadPendingText() { text_->finishLoading(); }

void EditorWindow::load(QString string) {
    // A line waiting for the former text means nothing in the new one.
    pendingLine_.reset();
    // Wrapping lays out every line as the text arrives: seconds for a document of megabytes, which therefore
    // starts unwrapped (Word Wrap still turns it on). Its UTF-16 length is a floor of its size in bytes.
    if (string.size() > largeDocumentBytes) {
        becomeLarge(true);
        // Made into the view's document on a thread of its own, which takes seconds for megabytes: the window shows
        // it once it is made, read-only until then.
        text_->setReadOnly(true);
        text_->loadText(std::move(string));
        return;
    }
    // A small text is in the view when this returns, so no later signal is needed. Undo steps are
    // not dropped here: the constructor does that itself, and textLoaded does it for large texts.
    text_->takeText(std::move(string));
    showLoadedText();
}

void EditorWindow::textLoaded() {
    showLoadedText();
    forgetUndo();
    // The jump comes last because showLoadedText puts the caret at the start. The pending line is
    // cleared before jumping, so it is used once.
    if (const std::optional<qint64> line = std::exchange(pendingLine_, std::nullopt)) jumpToLine(*line);
}

// The common end of both ways through load. followSize also brings wrapping back when the view
// held a large text before and the new one is below half the limit.
void EditorWindow::showLoadedText() {
    text_->setReadOnly(false);
    followSize();
    followNewline();
    text_->updateFont();
    // The caret at the start and the view at the top, set directly: making a caret visible lays out its whole line
    // first, which takes seconds for a line of megabytes.
    text_->selectRanges({{0, 0}});
    text_->verticalScrollBar()->setValue(0);
    text_->horizontalScrollBar()->setValue(0);
    scheduleHighlight();
}

void EditorWindow::replaceAll(const QString& string) {
    if (text_->isLoading()) {
        // Not in the view yet, so nothing was edited: the new version takes the place of the one loading.
        load(string);
        // No edit reports the new text, so the revision is raised by hand: an outline being built
        // for the former revision then finds itself out of date.
        ++revision_;
        return;
    }
    // Only the differing middle is replaced, so carets and scrolling survive a new version of the
    // file. From "abcd" to "abXYd" the common prefix is 2 and the common suffix 1, so oldEnd is 3,
    // newEnd is 4, and "c" at offset 2 becomes "XY".
    const QString old = text_->text();
    const qsizetype shorter = std::min(old.size(), string.size());
    qsizetype prefix = std::mismatch(old.begin(), old.begin() + shorter, string.begin()).first - old.begin();
    // Two emoji can share their first UTF-16 unit and differ in the second. Stepping back one unit
    // keeps the edit from cutting such a pair in half.
    if (prefix > 0 && old[prefix - 1].isHighSurrogate()) --prefix;
    // The suffix may use only what the prefix left of the shorter text, or the two would overlap.
    // From "aa" to "aaa" the prefix is 2, nothing is left for the suffix, and one "a" is inserted
    // at 2.
    qsizetype suffix =
        std::mismatch(old.rbegin(), old.rbegin() + (shorter - prefix), string.rbegin()).first - old.rbegin();
    // The same care at the other end: a suffix starting with the second half of a pair gives that
    // half back to the replaced part.
    if (suffix > 0 && old[old.size() - suffix].isLowSurrogate()) --suffix;
    const qint64 oldEnd = old.size() - suffix;
    const qint64 newEnd = string.size() - suffix;
    // Equal texts leave no middle. Returning here keeps the undo history and the modified state
    // untouched.
    if (prefix == oldEnd && prefix == newEnd) return;

    // Offsets before the change stay, those after it move with it, those inside it stay inside it.
    const auto map = [&](qint64 offset) {
        // Take "abcdefg" becoming "abg": prefix 2, oldEnd 6, newEnd 2. Offset 1 stays 1, offset 7
        // moves to 7 + 2 - 6 = 3, and offset 4, whose text is gone, ends at min(4, 2) = 2.
        if (offset <= prefix) return offset;
        if (offset >= oldEnd) return offset + newEnd - oldEnd;
        return std::min(offset, newEnd);
    };
    const auto mapRange = [&](EditorCore::TextRange range) {
        const qint64 start = map(range.location);
        return EditorCore::TextRange{start, map(range.end()) - start};
    };
    // The primary selection goes first, since ranges.front() is handed to replaceText as the
    // selection. The loop then skips it among the editing ranges so that it is not listed twice.
    const EditorCore::TextRange primary = text_->primarySelection();
    std::vector<EditorCore::TextRange> ranges{mapRange(primary)};
    for (const EditorCore::TextRange range : text_->editingRanges())
        if (range.location != primary.location || range.length != primary.length) ranges.push_back(mapRange(range));
    // Both positions are read before the edit and set again as the last step, because replacing
    // text and selecting may scroll the view.
    const long firstLine = text_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long horizontal = text_->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);

    text_->replaceText({prefix, oldEnd - prefix}, string.mid(prefix, newEnd - prefix), ranges.front(), false);
    text_->selectRanges(ranges);
    text_->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, firstLine);
    text_->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, horizontal);
}

bool EditorWindow::isEdited() const { return text_->isModified(); }

void EditorWindow::markSaved() { text_->setModified(false); }

void EditorWindow::copyUtf8(QByteArray& into) const { text_->copyUtf8(into); }

void EditorWindow::forgetUndo() { text_->forgetUndo(); }

void EditorWindow::documentRenamed() {
    if (!document_) return;
    const QString name = document_->displayName();
    const QString note = fileMissing_ ? Localization::text("moved or deleted") : QString();
    // Qt shows its modified mark where the title has [*], and setWindowModified needs that
    // placeholder. A missing file reads "notes.md — moved or deleted[*]".
    window_->setWindowTitle((note.isEmpty() ? name : name + QStringLiteral(" — ") + note) + QStringLiteral("[*]"));
    window_->setWindowFilePath(document_->fileURL().toLocalFile());
}

// Size wins over preference: a large text opens as source whatever was stored. An empty text never
// opens in reading mode, where there would be nothing to read and no place to type. With no
// preference the answer is split.
Mode EditorWindow::startingMode(std::optional<Mode> preference, qint64 utf8Bytes) {
    if (utf8Bytes > largeDocumentBytes) return Mode::source;
    const Mode mode = preference.value_or(Mode::split);
    if (utf8Bytes == 0 && mode == Mode::reading) return Mode::split;
    return mode;
}

std::optional<Mode> EditorWindow::storedMode() {
    const QVariant stored = Settings::make().value(modeKey);
    bool isNumber = false;
    const long long raw = stored.toLongLong(&isNumber);
    // A missing or non-numeric setting gives none, as does a number modeFromRaw does not know, and
    // startingMode then falls back to split.
    return isNumber ? modeFromRaw(raw) : std::nullopt;
}

// `remember` is true only for the person's own choice in switchMode. Switches that an action
// needs, such as those in jump or printPreview, leave the stored preference alone.
void EditorWindow::setMode(Mode mode, bool remember) {
    if (remember) Settings::make().setValue(modeKey, static_cast<int>(mode));
    const Mode previous = mode_;
    mode_ = mode;
    // The panes are shown before the source follows the reader's place, so that the source is
    // visible when it is scrolled.
    layout_->show(mode);
    // Leaving reading mode, the source shows where the reader was.
    if (previous == Mode::reading && mode != Mode::reading && readingPlace_) scrollSync_.follow(*readingPlace_);
    if (mode != Mode::reading) readingPlace_.reset();
    QWidget* initial = text_;
    // The preview may not exist yet on entering reading mode. Nothing is focused then, and
    // preparePreview restores the focus once it has made one.
    if (mode == Mode::reading) initial = preview() ? preview()->view() : nullptr;
    // An open quick panel keeps the keyboard; its dismissal gives the focus to the mode's view.
    if (initial && !panel_) initial->setFocus(Qt::OtherFocusReason);
    if (mode == Mode::source) {
        previews_.release();
    } else {
        // Runs when control is back in the event loop, so switching the mode does not wait for the
        // preview. The mode may change or the window close by then, which preparePreview checks
        // for itself.
        QTimer::singleShot(0, this, &EditorWindow::preparePreview);
    }
    scheduleHighlight();
}

void EditorWindow::switchMode(int raw) {
    if (const auto mode = modeFromRaw(raw)) setMode(*mode, true);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The base class returns false, so the key is not swallowed: it goes on to the view, which by
    // then holds the text and accepts it.
    if (watched == text_ && (type == QEvent::KeyPress || type == QEvent::InputMethod) && text_->isLoading())
        loadPendingText();
    return QObject::eventFilter(watched, event);
}

void EditorWindow::preparePreview() {
    if (closing_ || mode_ == Mode::source) return;
    // True means a preview was made just now, which needs its zoom and, in reading mode, the
    // focus. The refresh below is for one that was there already as well.
    if (previews_.make()) {
        preview()->updateZoom();
        if (mode_ == Mode::reading) focus_->restoreDocumentFocus(false);
    }
    if (PreviewController* made = preview()) made->refresh();
}

// Each call starts the delay anew, so a run of edits or scrolls ends in one highlighting. In
// reading mode the source is hidden and the work is dropped; setMode schedules it again when the
// mode changes.
void EditorWindow::scheduleHighlight() {
    highlightWork_.stop();
    if (mode_ == Mode::reading) return;
    highlightWork_.start();
}

void EditorWindow::highlight() {
    text_->highlight();
    Q_EMIT highlighted();
}

// New line ends follow the first one in the text; a text of a single line uses the Unix end. In
// "a\r\nb" the second line starts at 3, so the two units from 1 are read. In "\nb" it starts at 1,
// and the bounds cut the range to the one unit from 0.
void EditorWindow::followNewline() {
    const TextOffsets& offsets = text_->offsets();
    QsciScintilla::EolMode mode = QsciScintilla::EolUnix;
    if (offsets.lineCount() > 1) {
        const qint64 next = offsets.lineStart(1);
        const QString ending = text_->textIn({std::max<qint64>(next - 2, 0), std::min<qint64>(next, 2)});
        if (ending.endsWith(QLatin1String("\r\n")))
            mode = QsciScintilla::EolWindows;
        else if (ending.endsWith(u'\r'))
            mode = QsciScintilla::EolMac;
    }
    if (text_->eolMode() != mode) text_->setEolMode(mode);
}

void EditorWindow::becomeLarge(bool large) {
    // Also guards wrapWhenSmall_: a second call with true would store the wrapping already
    // switched off and lose the person's setting.
    if (large == large_) return;
    large_ = large;
    if (large) {
        wrapWhenSmall_ = text_->softWrap();
        // Wrapping comes back on shrinking only if it was on before the text grew. If the person
        // turned it on meanwhile, it is left as it is.
        text_->setSoftWrap(false);
    } else if (wrapWhenSmall_ && !text_->softWrap()) {
        text_->setSoftWrap(true);
    }
}

void EditorWindow::followSize() {
    // The component's own length, in the bytes of its UTF-8: known without counting. Half the size back, not
    // the size itself, makes the text small again, so that typing around the size does not flip the wrapping.
    const qint64 bytes = text_->length();
    if (bytes > largeDocumentBytes) becomeLarge(true);
    // Between half the limit and the limit neither line applies, and the text stays as large or
    // small as it was.
    if (bytes < largeDocumentBytes / 2) becomeLarge(false);
}

void EditorWindow::storageEdited(qint64 location, qint64 removed, qint64 added) {
    followSize();
    const TextOffsets& offsets = text_->offsets();
    // The first line end can change only through an edit up to the start of the second line, that
    // start included: when "a\r\nb" loses its "\n" at 2, the second line starts at 2 as well, and
    // the end is now a lone "\r".
    if (offsets.lineCount() < 2 || location <= offsets.lineStart(1)) followNewline();
    text_->lineNumbers().invalidate(location);
    // Raised before the preview hears of the change, so that whatever it asks for in reply belongs
    // to the new revision.
    ++revision_;
    if (PreviewController* shown = preview()) shown->textChanged(location, removed, added);
    scheduleHighlight();
}

void EditorWindow::scrolled() {
    text_->lineNumbers().update();
    scheduleHighlight();
    if (mode_ != Mode::split) return;
    // Starting a running timer restarts it, so the preview follows once scrolling has paused for
    // the delay.
    scrollWork_.start();
}

void EditorWindow::syncPreview() {
    // Checked again because the mode can change, or the preview go, while the timer runs.
    if (mode_ != Mode::split || !preview()) return;
    if (const std::optional<SourcePlace> place = scrollSync_.placeToSend()) preview()->sync(*place);
}

// In split mode the source follows at once. In reading mode it is hidden, so the place is only
// kept, and setMode applies it on leaving.
void EditorWindow::previewScrolled(const SourcePlace& place) {
    if (mode_ == Mode::split) scrollSync_.follow(place);
    if (mode_ == Mode::reading) readingPlace_ = place;
}

void EditorWindow::visited() {
    // Stamped before the tabs are gathered below, so this tab takes part as the one visited last.
    lastVisit_ = uptime();
    if (previews_.revive()) QTimer::singleShot(0, this, &EditorWindow::preparePreview);
    TabGroupWindow* group = window_->tabGroup();
    if (!group) return;
    // The two lists are filled in step: an index chosen from `tabs` names the same window in
    // `editors`. This window must be among the group's pages, since its position is passed on as
    // the current tab.
    std::vector<TabSuspension::Tab> tabs;
    std::vector<EditorWindow*> editors;
    for (int index = 0; index < group->count(); ++index) {
        EditorWindow* other = group->page(index)->controller();
        const PreviewLifecycle& previews = other->previews_;
        tabs.push_back(
            {other->mode_, previews.needsPrint() || previews.needsHTML(), other->lastVisit_, previews.isSuspended()});
        editors.push_back(other);
    }
    const auto here = std::find(editors.begin(), editors.end(), this);
    for (const size_t index : TabSuspension::toSuspend(tabs, static_cast<size_t>(here - editors.begin())))
        editors[index]->previews_.suspend();
}

void EditorWindow::present() {
    TabGroupWindow::place(window_);
    // Used unchecked, so place has to leave the window in a group.
    TabGroupWindow* group = window_->tabGroup();
    group->select(window_);
    group->show();
    group->raise();
    group->activateWindow();
    focus_->restoreDocumentFocus(true);
    visited();
}

// Being the active window is not enough: several editors share one tab group, and only the current
// tab counts.
bool EditorWindow::isKey() const {
    const TabGroupWindow* group = window_->tabGroup();
    return group && group->isActiveWindow() && group->current() == window_;
}

void EditorWindow::becameKey() {
    focus_->restoreDocumentFocus(false);
    visited();
    if (!folder_) return;
    // Another window of the folder may have changed the shared width while this one was in the
    // background.
    if (folder_->isSidebarVisible()) layout_->placeSidebarDivider(folder_->sidebarWidth());
    folder_->becameKey();
}

void EditorWindow::setFolder(std::unique_ptr<EditorFolder> folder) {
    // The old folder leaves (and takes its sidebar) before the new one takes its place.
    folder_.reset();
    folder_ = std::move(folder);
    layout_->setSidebar(folder_ ? folder_->sidebar() : nullptr);
    window_->setTabbingIdentifier(folder_ ? folder_->root() : QStringLiteral("Markdown"));
    window_->setSubtitle(folder_ ? QFileInfo(folder_->root()).fileName() : QString());
    Q_EMIT folderChanged();
}

void EditorWindow::showSidebar(bool visible) {
    window_->setMinimumSize(visible ? 692 : 550, 310);
    layout_->showSidebar(visible, folder_ ? folder_->sidebarWidth() : 0);
    // A tab behind the current one takes the focus when it comes forward (restoreDocumentFocus), not now.
    const TabGroupWindow* group = window_->tabGroup();
    // The focus may have rested in the sidebar that is now hidden. In reading mode the source is
    // hidden too and must not take it.
    if (!visible && mode_ != Mode::reading && group && group->current() == window_) window_->makeFirstResponder(text_);
}

void EditorWindow::newInFolder(const QString& folder, bool directory) { actions_->newInFolder(folder, directory); }

// The panel goes first, while the window still works, because dismissing it hands the focus back.
// closing_ then stops a posted preparePreview and any new panel. Cutting the text's signals to
// this object keeps late edits or scrolls from restarting the timers. The destructor closes the
// previews again, so closing them must bear a second call.
void EditorWindow::windowWillClose() {
    dismissPanel();
    closing_ = true;
    highlightWork_.stop();
    scrollWork_.stop();
    disconnect(text_, nullptr, this, nullptr);
    previews_.close();
    if (TabGroupWindow* group = window_->tabGroup()) group->remove(window_);
}

int EditorWindow::pointSize() const { return static_cast<int>(text_->pointSize()); }

void EditorWindow::zoom(int size) {
    text_->setPointSize(std::clamp(size, minimumPointSize, maximumPointSize));
    text_->lineNumbers().update();
    if (PreviewController* shown = preview()) shown->updateZoom();
    scheduleHighlight();
}

void EditorWindow::findText(FindAction action) {
    loadPendingText();
    // The search works on the source, which reading mode hides.
    if (mode_ == Mode::reading) setMode(Mode::split, false);
    text_->setFocus(Qt::OtherFocusReason);
    text_->findText(action);
}

void EditorWindow::printPreview() {
    if (mode_ == Mode::source) setMode(Mode::split, false);
    // Source mode has released its preview, hence the switch above. The request is filed before
    // the preview is made and rendered, and while it is pending visited reports it, so that the
    // choice of tabs to suspend can take it into account.
    previews_.requestPrint();
    preparePreview();
}

void EditorWindow::copyHTML() {
    if (mode_ == Mode::source) setMode(Mode::split, false);
    previews_.requestHTML();
    preparePreview();
}

std::unique_ptr<QMenu> EditorWindow::blockMenu() {
    // The menu is handed to the caller and can outlive this window; its callback then finds a null
    // pointer and does nothing.
    QPointer<EditorWindow> self(this);
    return BlockMenus::blocks([self](int index) {
        if (self) self->insertTemplate(index);
    });
}

void EditorWindow::outlineMenu(std::function<void(std::unique_ptr<QMenu> menu)> shown) {
    commands_->withHeadings([this, shown = std::move(shown)](const std::vector<EditorCore::Heading>& headings) {
        QPointer<EditorWindow> self(this);
        // The headings' offsets hold for the text of this revision. The check passed below turns
        // false with the next edit, so a menu of stale offsets can be given up between slices.
        const qint64 revision = revision_;
        BlockMenus::outlineInSlices(
            this, headings, [this, revision] { return revision_ == revision; },
            [self](qint64 offset) {
                if (self) self->goTo(offset);
            },
            shown);
    });
}

void EditorWindow::insertBlock() { layout_->popUp(blockMenu(), EditorLayout::Button::add); }

void EditorWindow::outline() {
    outlineMenu(
        [this](std::unique_ptr<QMenu> menu) { layout_->popUp(std::move(menu), EditorLayout::Button::contents); });
}

void EditorWindow::insertTemplate(int index) {
    if (mode_ != Mode::split) setMode(Mode::split, false);
    loadPendingText();
    commands_->insertBlock(index);
}

// With the source on screen this moves the caret. In reading mode the page scrolls to the block
// instead and the mode stays; an offset with no line does nothing.
void EditorWindow::goTo(qint64 offset) {
    if (mode_ != Mode::reading) {
        jump(offset);
        return;
    }
    const QString text = string();
    const std::optional<int64_t> line = EditorCore::Navigation::lineNumber(QtText::view(text), offset);
    if (line && preview()) preview()->scrollToLine(*line);
}

void EditorWindow::edit(qint64 line) {
    const QString text = string();
    if (const std::optional<int64_t> target = EditorCore::Navigation::editTarget(QtText::view(text), line))
        jump(*target);
}

void EditorWindow::wrap(int tag) {
    // Tested before the cast below, which would turn a negative tag into a huge index.
    if (tag < 0 || tag >= int(wrappings.size())) return;
    const Wrapping& wrapping = wrappings[static_cast<size_t>(tag)];
    commands_->wrap(QString::fromUtf16(wrapping.left), QString::fromUtf16(wrapping.right));
}

std::optional<QString> EditorWindow::unavailableReason(const EditorAction& action) const {
    return actions_->unavailableReason(action);
}

std::optional<bool> EditorWindow::isOn(const EditorAction& action) const { return actions_->isOn(action); }

void EditorWindow::performExtra(const ExtraCommand& row) {
    // The command acts on the text the panel covers, with the focus where it was before the panel.
    dismissPanel();
    actions_->perform(row.action);
}

void EditorWindow::showPanel(QuickMode mode) {
    if (closing_) return;
    // An open panel is reused only when both its own mode and the new one have tabs. Otherwise it
    // is dismissed and a new one made.
    if (panel_ && hasTabs(panel_->mode()) && hasTabs(mode)) {
        panel_->switchTo(mode);
        return;
    }
    dismissPanel();
    panel_ = EditorPanel::make(*this, mode);
    // begin needs panel_ to be set already: a panel that closes itself finds its way back through
    // panelClosed. Without a factory panel_ is null and nothing opens.
    if (panel_) panel_->begin();
}

void EditorWindow::findProject() {
    // A file of no folder searches the folder it lies in, opened as the window's workspace.
    if (!folder_ && document_ && document_->fileURL().isLocalFile()) {
        const QString folder = QFileInfo(document_->fileURL().toLocalFile()).absolutePath();
        document_->controller().attachFolder(*this, QUrl::fromLocalFile(folder));
    }
    // The folder is attached before the panel is made, so the panel finds the workspace in place.
    // A document with no file gets the panel without a folder.
    showPanel(QuickMode::contents);
}

void EditorWindow::dismissPanel() {
    if (panel_) panel_->dismiss();
    panel_ = nullptr;
}

void EditorWindow::panelClosed(const EditorPanel* panel) {
    // A panel that reports late, after another has taken its place, must not clear the new one.
    if (panel_ == panel) panel_ = nullptr;
}

// True implies that a preview exists, which is why canPerform and perform dereference it without a
// check. The reader pane itself does not count, only the widgets inside it.
bool EditorWindow::isInReader(const QWidget* focus) const {
    return focus && preview() && layout_->reader()->isAncestorOf(focus);
}

bool EditorWindow::canPerform(StandardEdit edit, QWidget* focus) const {
    using PageEdit = PreviewController::PageEdit;
    const std::vector<EditorCore::TextRange> ranges = text_->editingRanges();
    // One selection with some length is enough; carets alone give nothing to cut or copy.
    const bool selected = std::any_of(ranges.begin(), ranges.end(), [](auto range) { return range.length > 0; });
    switch (edit) {
        // Undo is the document's, wherever the focus is in the window: a task ticked in the page is undone here.
        case StandardEdit::undo:
            return text_->isUndoAvailable();
        case StandardEdit::redo:
            return text_->isRedoAvailable();
        case StandardEdit::cut:
            return isInReader(focus) ? preview()->canEdit(PageEdit::cut) : !text_->isReadOnly() && selected;
        case StandardEdit::copy:
            return isInReader(focus) ? preview()->canEdit(PageEdit::copy) : selected;
        case StandardEdit::paste:
            return isInReader(focus) ? preview()->canEdit(PageEdit::paste)
                                     : !text_->isReadOnly() && !QGuiApplication::clipboard()->text().isEmpty();
        case StandardEdit::selectAll:
            return isInReader(focus) || text_->textLength() > 0;
    }
    return false;
}

void EditorWindow::perform(StandardEdit edit, QWidget* focus) {
    using PageEdit = PreviewController::PageEdit;
    if (isInReader(focus) && edit != StandardEdit::undo && edit != StandardEdit::redo) {
        const PageEdit page[] = {PageEdit::cut, PageEdit::copy, PageEdit::paste, PageEdit::selectAll};
        // Relies on StandardEdit listing cut, copy, paste and selectAll in a row, in this table's
        // order: copy minus cut is 1, the second entry. Undo and redo are kept out above because
        // they have no entry.
        preview()->edit(page[static_cast<int>(edit) - static_cast<int>(StandardEdit::cut)]);
        return;
    }
    switch (edit) {
        case StandardEdit::undo:
            text_->undo();
            return;
        case StandardEdit::redo:
            text_->redo();
            return;
        case StandardEdit::cut:
            text_->cut();
            return;
        case StandardEdit::copy:
            text_->copy();
            return;
        case StandardEdit::paste:
            text_->paste();
            return;
        case StandardEdit::selectAll:
            text_->selectAll();
            return;
    }
}

std::vector<EditorCore::TextRange> EditorWindow::editingRanges() const { return text_->editingRanges(); }

EditorCore::TextRange EditorWindow::selection() const { return text_->primarySelection(); }

void EditorWindow::select(const std::vector<EditorCore::TextRange>& ranges, EditorCore::TextRange reveal) {
    text_->selectRanges(ranges);
    text_->scrollToRange(reveal);
}

void EditorWindow::focusSource() {
    loadPendingText();
    if (mode_ == Mode::reading) setMode(Mode::split, false);
    window_->makeFirstResponder(text_);
}

void EditorWindow::apply(const std::vector<EditorCore::TextEdit>& edits) { text_->apply(edits); }

bool EditorWindow::replace(EditorCore::TextRange range, const QString& string, EditorCore::TextRange selection) {
    loadPendingText();
    return text_->replaceText(range, string, selection, mode_ != Mode::reading);
}

void EditorWindow::type(const QString& string) { text_->insertText(string); }

// The order matters: the text must be loaded for the offset to mean anything, and the source must
// be visible and focused before the caret is set and scrolled to.
void EditorWindow::jump(qint64 offset) {
    loadPendingText();
    if (mode_ == Mode::reading) setMode(Mode::split, false);
    window_->makeFirstResponder(text_);
    setCaret(offset);
    // Bounded to the text, so an offset past the end flashes at the end.
    flash_->flash(std::clamp<qint64>(offset, 0, text_->textLength()));
}

void EditorWindow::jumpToLine(qint64 line) {
    if (text_->isLoading()) {
        // Once the text is shown: waiting for it here would hold up the opening of a file as long as it loads.
        pendingLine_ = line;
        return;
    }
    const QString string = this->string();
    const std::optional<EditorCore::TextRange> range = EditorCore::Markdown::lineRange(line - 1, QtText::view(string));
    jump(range ? range->location : string.size());
}

void EditorWindow::setCaret(qint64 offset) { select({{offset, 0}}, {offset, 0}); }

// Next in the chain after the window comes its document; null until setDocument has run.
Responder* EditorWindow::nextResponder() const { return document_; }
