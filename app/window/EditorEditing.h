#pragma once

#include <EditorCore/Text.h>

#include <QString>
#include <vector>

#include "source/TextSnapshot.h"

// What the editor's text commands need of its window: the text, the carets and selections, and the ways to
// change them. Every change goes through here, so that each command is one undo step acting at every caret.
class EditorEditing {
public:
    virtual ~EditorEditing() = default;

    // The whole text (a copy shares its storage until either side changes).
    virtual QString string() const = 0;
    // The same at this moment, for work on another thread: cheaper to take than string() for a long text.
    virtual TextSnapshot snapshot() const = 0;
    virtual qint64 textLength() const = 0;
    // Changes with every change of the text.
    virtual qint64 revision() const = 0;
    // The start of the line that holds `offset`, found without reading the whole text.
    virtual qint64 lineStart(qint64 offset) const = 0;
    // The ranges every multi-range command works on, ascending, and the primary one.
    virtual std::vector<EditorCore::TextRange> editingRanges() const = 0;
    virtual EditorCore::TextRange selection() const = 0;
    // Makes exactly these ranges the carets and selections and scrolls `reveal` into view.
    virtual void select(const std::vector<EditorCore::TextRange>& ranges, EditorCore::TextRange reveal) = 0;

    // Shows the source and gives it the focus: a command that edits text starts here.
    virtual void focusSource() = 0;
    // Edits computed against the current text, folded into one replacement and one undo step.
    virtual void apply(const std::vector<EditorCore::TextEdit>& edits) = 0;
    // One replacement as one undo step, leaving `selection` selected.
    virtual bool replace(EditorCore::TextRange range, const QString& string, EditorCore::TextRange selection) = 0;
    // Types `string` at every caret, as the keyboard would.
    virtual void type(const QString& string) = 0;
    // Puts the caret at `offset`, scrolled into view, with the focus on the text, and flashes its line.
    virtual void jump(qint64 offset) = 0;
};
