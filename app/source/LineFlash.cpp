/*
 * Lights up the line that holds a UTF-16 offset and puts the light out again when a single-shot
 * timer fires. The view's indicator is the only record of the lit line, so clearing goes over the
 * whole text.
 */
#include "source/LineFlash.h"

#include <QColor>
#include <algorithm>

#include "source/Indicators.h"
#include "source/MultiCursorView.h"

namespace {
constexpr auto indicator = static_cast<unsigned long>(Indicators::lineFlash);
}

LineFlash::LineFlash(MultiCursorView& view) : QObject(&view), view_(view) {
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, indicator,
                        static_cast<long>(QsciScintillaBase::INDIC_FULLBOX));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, indicator, QColor(0xFF, 0xD6, 0x0A));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, indicator, 150L);
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, indicator, 1L);
    fade_.setSingleShot(true);
    fade_.setInterval(duration);
    connect(&fade_, &QTimer::timeout, this, &LineFlash::clear);
}

void LineFlash::flash(qint64 offset) {
    // Ends an earlier flash, so one line at most is lit.
    clear();
    const qint64 position = view_.offsets().position(offset);
    const long line =
        view_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = view_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // This end leaves out the terminator, so an empty line has end equal to start.
    const long end = view_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // An empty line still shows: the flash then covers its terminator, if it has one.
    const long length =
        std::min(std::max(end - start, 1L), view_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) - start);
    view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    // Zero when the line is empty and last: at byte 12 of 12, the minimum of 1 and 0 is 0.
    if (length > 0)
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), length);
    fade_.start();
}

void LineFlash::clear() {
    fade_.stop();
    // The current indicator is shared with the view's other users, so it is chosen anew before
    // clearing.
    view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    view_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                        view_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}
