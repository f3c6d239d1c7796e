/*
 * Converts between UTF-16 offsets and UTF-8 byte positions by taking a line's start from the
 * editor's index and counting code units within that line. The constructor sets up the index that
 * the conversions depend on. No result is stored, so an offset or position holds only until the
 * text changes. Callers use breaksIndex to judge an edit and rebuild once that edit has been made.
 */
#include "source/TextOffsets.h"

#include <algorithm>

#include "source/Qsci.h"

namespace {
constexpr long utf16Index = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;
}

TextOffsets::TextOffsets(QsciScintillaBase& editor) : editor_(editor) {
    // UTF-8 comes first because Scintilla keeps a UTF-16 line index only for UTF-8 documents.
    editor_.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE,
                          static_cast<unsigned long>(QsciScintillaBase::SC_CP_UTF8));
    editor_.SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, static_cast<unsigned long>(utf16Index));
}

long TextOffsets::send(unsigned int message, qint64 wParam, qint64 lParam) const {
    return editor_.SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

qint64 TextOffsets::length() const { return offset(send(QsciScintillaBase::SCI_GETLENGTH)); }

// For a line starting at byte 10 and offset 9 with "éa", position 13 gives 9 + 2 = 11: three
// bytes, two units.
qint64 TextOffsets::offset(qint64 position) const {
    const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, utf16Index) +
           send(QsciScintillaBase::SCI_COUNTCODEUNITS, lineStart, position);
}

qint64 TextOffsets::position(qint64 offset) const {
    if (offset <= 0) return 0;
    const long line = send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset, utf16Index);
    const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const qint64 within = offset - send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, utf16Index);
    if (within <= 0) return lineStart;
    const long lineEnd = line + 1 < send(QsciScintillaBase::SCI_GETLINECOUNT)
                             ? send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1)
                             : send(QsciScintillaBase::SCI_GETLENGTH);
    const long walked = send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, lineStart, within);
    // Only a result strictly inside the line is accepted; the cases below settle the rest.
    if (walked > lineStart && walked < lineEnd) return walked;
    // The walk overshoots for the end of the text, an offset past it and one inside a surrogate pair.
    if (send(QsciScintillaBase::SCI_COUNTCODEUNITS, lineStart, lineEnd) <= within) return lineEnd;
    // What remains is an offset inside a surrogate pair. In "a😀b", `within` 2 steps back to 1, the
    // pair's start at byte 1, and the position after it is byte 5.
    return send(QsciScintillaBase::SCI_POSITIONAFTER,
                send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, lineStart, within - 1));
}

// Deleting "x" from CR x LF, at position 1 with length 1, finds CR before and LF after, so the two
// would join and the answer is true.
bool TextOffsets::breaksIndex(qint64 position, qint64 length) const {
    const auto at = [this](qint64 byte) { return byte >= 0 ? send(QsciScintillaBase::SCI_GETCHARAT, byte) : 0; };
    const long after = at(position + length);
    return (at(position - 1) == '\r' && (at(position) == '\n' || after == '\n')) ||
           (length > 0 && at(position + length - 1) == '\r' && after == '\n');
}

void TextOffsets::rebuild() {
    send(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX, utf16Index);
    send(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, utf16Index);
}

qint64 TextOffsets::lineCount() const { return send(QsciScintillaBase::SCI_GETLINECOUNT); }

qint64 TextOffsets::lineStart(qint64 line) const {
    if (line >= lineCount()) return length();
    return send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, std::max<qint64>(line, 0), utf16Index);
}
