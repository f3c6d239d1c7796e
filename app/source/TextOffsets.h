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

private:
    long send(unsigned int message, qint64 wParam = 0, qint64 lParam = 0) const;

    QsciScintillaBase& editor_;
};
