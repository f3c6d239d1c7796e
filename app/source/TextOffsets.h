#pragma once

#include <QtGlobal>

class QsciScintillaBase;

// The one place where UTF-16 offsets (what the rest of the program speaks) meet the component's
// positions (UTF-8 byte positions). Both directions go through the component's UTF-16 line index, so a
// conversion costs a binary search over lines plus a walk within one line, whatever the document size.
class TextOffsets {
public:
    // Puts the editor in UTF-8 and turns on its UTF-16 line index.
    explicit TextOffsets(QsciScintillaBase& editor);

    // Length of the document in UTF-16 units.
    qint64 length() const;

    // UTF-16 offset of a component position.
    qint64 offset(qint64 position) const;

    // Component position of a UTF-16 offset, clamped to the document; an offset between the two halves
    // of a surrogate pair gives the position after the pair.
    qint64 position(qint64 offset) const;

    // The component breaks lines at LF, CR and CR LF only. The number of its lines, and the UTF-16 offset
    // where one of them starts (the length of the text past the last one).
    qint64 lineCount() const;
    qint64 lineStart(qint64 line) const;

    // Whether the `length` bytes at `position`, just inserted or about to be deleted, part a CR from its LF, join
    // them or border on a pair: the component may keep its UTF-16 index wrong after such an edit.
    bool breaksIndex(qint64 position, qint64 length) const;
    // Builds the index anew (a walk over the text).
    void rebuild();

private:
    long send(unsigned int message, qint64 wParam = 0, qint64 lParam = 0) const;

    QsciScintillaBase& editor_;
};
