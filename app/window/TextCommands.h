#pragma once

#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Editing.h>
#include <EditorCore/Markdown.h>

#include <QString>
#include <functional>
#include <vector>

#include "shell/Conversion.h"
#include "shell/EditorAction.h"
#include "window/RevisionCache.h"

class EditorEditing;
class QWidget;

// The editor's commands on its text: line actions, wrappings, insertions, conversions, selection commands,
// heading and task navigation, statistics and links. Each acts through the window's editing interface, at every
// caret, as one undo step; one that cannot run sounds the alert and changes nothing. What reads the whole text (the
// headings, the tasks, the statistics) is computed once per revision, on a worker thread for a long text: such a
// command acts once its result is in, unless the text changed meanwhile.
class TextCommands {
public:
    explicit TextCommands(EditorEditing& editing);

    void changeLines(EditorCore::LineAction action);
    // Surrounds every editing range with the two markers, or takes them off again.
    void wrap(const QString& left, const QString& right);
    // Types `string` at every caret, its line feeds turned into the document's newline.
    void insertLines(const QString& string);
    // Types the current date in `format` (a QDateTime pattern) with Western digits, whatever the locale.
    void insertDate(const QString& format);
    // Converts the text of every editing range (the word around an empty selection first); a conversion that
    // changes nothing records no undo step.
    void convert(Conversion conversion);
    // selectLine, selectWord, selectParagraph, nextMatch, allMatches, clearCursors, splitCursors.
    void select(EditorAction::Kind kind);
    // To the next or previous heading, or unchecked task, wrapping around.
    void navigate(bool headings, bool forward);
    // Inserts block `index` of the block table in place of the selection.
    void insertBlock(int index);
    // Turns every selection into a link to the http, https or mailto address on the clipboard.
    void pasteLink();
    // Words, characters and lines of the document, in an alert over `parent`.
    void showStatistics(QWidget* parent);
    // Hands the headings of the text to `ready` once they are known.
    void withHeadings(std::function<void(const std::vector<EditorCore::Heading>&)> ready);

private:
    // To the next or previous of `positions` (line starts, ascending) from the caret's line, wrapping around.
    void jumpFromCaret(const std::vector<qint64>& positions, bool forward);

    EditorEditing& editing_;
    RevisionCache<std::vector<EditorCore::Heading>> headings_;
    RevisionCache<std::vector<qint64>> tasks_;
    RevisionCache<EditorCore::DocumentStatistics> statistics_;
};
