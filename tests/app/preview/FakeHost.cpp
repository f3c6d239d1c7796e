/*
 * Reduces a change of the whole text to one replaced stretch and reports it to the preview, if one
 * is set; replace() takes the same path through setText().
 */
#include "FakeHost.h"

#include "preview/Preview.h"

void FakeHost::setText(const QString& text) {
    // As a text view reports it: one replacement, between the unchanged start and end.
    qsizetype from = 0;
    while (from < source.size() && from < text.size() && source[from] == text[from]) ++from;
    qsizetype tail = 0;
    // The tail may not reach back into the common start: "aa" to "aaa" gives from 2, tail 0,
    // removed 0, inserted 1.
    while (tail < source.size() - from && tail < text.size() - from &&
           source[source.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    const int64_t removed = source.size() - from - tail;
    source = text;
    ++revisionCount;
    if (preview) preview->textChanged(from, removed, text.size() - from - tail);
}

void FakeHost::replace(EditorCore::TextRange range, const QString& with, EditorCore::TextRange select) {
    ++replacements;
    selection = select;
    setText(QString(source).replace(qsizetype(range.location), qsizetype(range.length), with));
}
