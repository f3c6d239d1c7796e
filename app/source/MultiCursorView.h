#pragma once

#include <EditorCore/ChangedSpan.h>
#include <EditorCore/Editing.h>
#include <EditorCore/Text.h>

#include <memory>
#include <optional>
#include <vector>

#include "source/Qsci.h"
#include "source/TextOffsets.h"

class DocumentLoad;
class TextReplacer;

// The plain-text editing view with several carets and selections. The component's own multiple
// selection holds them all (touching selections stay apart); typing, pasting, deleting and input-method
// commits at several places become one batch of edits applied as a single undo step. Carets move and
// delete by user-perceived character (the core's grapheme clusters), at one place as at several. Every
// offset this class hands out or accepts is a UTF-16 offset into the document text.
class MultiCursorView : public QsciScintilla {
    Q_OBJECT

public:
    explicit MultiCursorView(QWidget* parent = nullptr);
    ~MultiCursorView() override;

    // The ranges every multi-range command works on, ascending.
    std::vector<EditorCore::TextRange> editingRanges() const;
    // Makes exactly these ranges the carets and selections; the first becomes the primary one.
    void selectRanges(const std::vector<EditorCore::TextRange>& ranges);
    // Applies edits computed against the current text as one change; a batch that cannot be folded
    // sounds the alert and changes nothing.
    void apply(const std::vector<EditorCore::TextEdit>& edits);

    // Where programmatic replacements go; nullptr (the default) uses `replaceText` with scrolling. The
    // replacer must outlive the view or be reset first.
    void setReplacer(TextReplacer* replacer);
    // One replacement as one undo step that never coalesces with typing; false (and nothing changes)
    // when the view is read-only or the ranges lie outside the text.
    bool replaceText(EditorCore::TextRange range, const QString& text, EditorCore::TextRange selection,
                     bool reveal = true);

    // Scrolls the range into view.
    void scrollToRange(EditorCore::TextRange range);

    const TextOffsets& offsets() const { return offsets_; }
    qint64 textLength() const { return offsets_.length(); }
    QString textIn(EditorCore::TextRange range) const;
    // The start of the line that holds `offset` by the core's line breaks, read from that line alone.
    qint64 lineStart(qint64 offset) const;
    EditorCore::TextRange primarySelection() const;
    bool hasMarkedText() const { return marked_; }

    // Typing at every editing range.
    void insertText(const QString& text);
    void setText(const QString& text) override;
    // Replaces the whole text as setText does, letting go of `text` before the component takes its copy and keeping
    // no undo copy of it: a document of megabytes is in memory twice at most while it loads. A load underway is
    // dropped.
    void takeText(QString text);
    // Replaces the whole text as takeText does, the component's document being made on a thread of its own (seconds
    // for a text of megabytes): the view keeps its old text until `loaded` says it shows the new one.
    void loadText(QString text);
    bool isLoading() const { return load_ != nullptr; }
    // Shows the text being loaded now, waiting for it when it is not made yet.
    void finishLoading();
    // The text as the component holds it (UTF-8), copied into `into`, whose storage is reused when it is not shared:
    // a snapshot for work on another thread that costs one copy of the bytes and never moves the component's gap.
    void copyUtf8(QByteArray& into) const;
    void paste() override;
    void cut() override;
    void undo() override;
    void redo() override;
    // Backspace and Delete: the whole character before or after every caret, or the selections.
    void deleteBackward();
    void deleteForward();
    // Escape: several editing ranges collapse to one caret at the end of the primary selection.
    bool cancelOperation();
    // What is typed next starts an undo step of its own, apart from the typing before it.
    void endTypingStep();
    // Nothing to undo, and the text counts as unedited: a text just read from its file.
    void forgetUndo();

Q_SIGNALS:
    // Characters changed (not attributes): the `removed` UTF-16 units at `location` were replaced by `added`
    // units, as one replacement standing for every edit of the change; sent once the change is complete, at the
    // latest when control returns to the event loop. The component's `textChanged` follows it.
    void edited(qint64 location, qint64 removed, qint64 added);
    // The visible part of the text moved or changed size, whoever scrolled (the keyboard, a search, typing past
    // the bottom, the scroll bar) or resized it; at most once per turn of the event loop.
    void viewportChanged();
    // The text of loadText() is shown; `edited` announced it first.
    void loaded();

protected:
    // Keys the view handles itself before the component sees them; true when handled.
    virtual bool handleKey(QKeyEvent* event);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    long send(unsigned int message, qint64 wParam = 0, qint64 lParam = 0) const;
    // Replaces the primary selection as if typed (the component's own insertion, coalescing with typing).
    void typeOverSelection(const QString& text);
    void selectSingle(EditorCore::TextRange range);

private:
    struct Composition {
        std::vector<EditorCore::TextRange> ranges;
        qint64 length = 0;
    };

    std::optional<EditorCore::BatchResult> fold(const std::vector<EditorCore::TextEdit>& edits) const;
    // The user-perceived character that contains the unit at `offset`.
    EditorCore::TextRange cluster(qint64 offset) const;
    void deleteAtEditingRanges(bool backwards);
    // Left and Right (with Shift to extend) at one caret, by character; false when the component moves.
    bool moveByCharacter(const QKeyEvent* event);
    // Deletes the character before or after the only caret; false when the component deletes.
    bool deleteCharacter(bool backwards);
    // One input-method event whose commit and preedit are not both set.
    void compose(QInputMethodEvent* event);
    // Keeps the text being composed as typed, for a key that reaches the view while it is shown.
    void commitComposition();
    void mirror(const Composition& composition);
    void collapseToPrimary();
    // A deletion or an insertion of so many bytes is about to be made at `position`.
    void noteEdit(int position, int removedBytes, int insertedBytes);
    // Adds the insertion noted last to the pending edit, now that it is made (rebuilding the UTF-16 index first
    // when the edit made last broke it).
    void completeInsertion();
    void flushEdits();
    void noteViewportChange();

    TextOffsets offsets_;
    TextReplacer* replacer_ = nullptr;
    std::optional<Composition> composition_;
    bool marked_ = false;
    QString preedit_;
    // What commitComposition kept for the input method, until its next event: a method that commits when it is
    // reset sends the same text again, which is not typed twice.
    std::optional<QString> committedForMethod_;
    std::optional<EditorCore::ChangedSpan> pendingEdit_;
    std::optional<std::pair<int, int>> pendingInsertion_;  // component position and bytes
    bool indexBroken_ = false;
    bool flushQueued_ = false;
    bool viewportQueued_ = false;
    std::unique_ptr<DocumentLoad> load_;
};
