#pragma once

#include <EditorCore/Editing.h>
#include <EditorCore/Text.h>

#include <QString>
#include <functional>
#include <vector>

class QsciScintillaBase;
class TextOffsets;

// The carets and selections of a view, kept in the component's own multiple selection (touching selections stay
// apart) and spoken of in UTF-16 offsets; and the edits that typing, pasting or deleting makes at every one of
// them, which the view applies as one batch.
class CaretSet {
public:
    CaretSet(QsciScintillaBase& editor, const TextOffsets& offsets);

    bool several() const;
    // Every caret and selection, ascending; carets that met count once.
    std::vector<EditorCore::TextRange> ranges() const;
    EditorCore::TextRange primary() const;
    // Makes exactly these ranges the carets and selections, the first the primary one; ranges outside the text
    // change nothing.
    void select(const std::vector<EditorCore::TextRange>& ranges);
    void selectSingle(EditorCore::TextRange range);
    // Adds a caret at `offset`, the primary selection staying the primary one.
    void addCaret(qint64 offset);
    // Leaves the primary selection only.
    void collapseToPrimary();

    std::vector<EditorCore::TextEdit> typing(const EditorCore::Text& text) const;
    // One line of `pasted` at each place when the counts match, else the whole of it at every place.
    std::vector<EditorCore::TextEdit> pasting(const QString& pasted) const;
    // The character before (or after) each caret, as `cluster` finds the one at an offset, and every selection.
    std::vector<EditorCore::TextEdit> deleting(bool backwards,
                                               const std::function<EditorCore::TextRange(qint64)>& cluster) const;

private:
    long send(unsigned int message, qint64 wParam = 0, qint64 lParam = 0) const;

    QsciScintillaBase& editor_;
    const TextOffsets& offsets_;
};
