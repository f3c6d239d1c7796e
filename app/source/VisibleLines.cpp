/*
 * Finds the component positions of the whole document lines that cover the screen plus a margin
 * above and below. It counts in screen rows and then maps them to document lines, as a wrapped
 * line takes several rows.
 */
#include "source/VisibleLines.h"

#include "source/Qsci.h"

VisibleLines::VisibleLines(const QsciScintillaBase& editor, int margin) {
    const auto send = [&editor](unsigned int message, qint64 wParam = 0) {
        return static_cast<qint64>(editor.SendScintilla(message, static_cast<unsigned long>(wParam)));
    };
    const qint64 lineHeight = qMax<qint64>(1, send(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // Rounds up to whole rows: a margin of 50 at line height 20 gives 3.
    const qint64 extra = (margin + lineHeight - 1) / lineHeight;
    const qint64 first = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const qint64 rows = send(QsciScintillaBase::SCI_LINESONSCREEN);
    const qint64 lineCount = send(QsciScintillaBase::SCI_GETLINECOUNT);
    const qint64 firstLine = send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, qMax<qint64>(0, first - extra));
    const qint64 lastLine = qMin(lineCount - 1, send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, first + rows + extra));
    start_ = send(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    // The end is exclusive and includes the last line's break.
    end_ = lastLine + 1 < lineCount ? send(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1)
                                    : send(QsciScintillaBase::SCI_GETLENGTH);
}
