/*
 * Translates between Scintilla's visible rows, which count wrapping, and a source line with a
 * fraction through it. place() reads the top of the view; follow() scrolls to a place and
 * remembers the row it reached. placeToSend() stays silent while the view is on that row and
 * forgets it at the first move away.
 */
#include "window/ScrollSync.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "source/SourceView.h"

long ScrollSync::send(unsigned int message, long wParam) const {
    return source_.SendScintilla(message, static_cast<unsigned long>(wParam));
}

std::optional<SourcePlace> ScrollSync::place() const {
    const QScrollBar* bar = source_.verticalScrollBar();
    if (bar->maximum() <= 0) return std::nullopt;
    if (bar->value() <= 0) return SourcePlace{0, 0, SourcePlace::Edge::top};
    if (bar->value() >= bar->maximum()) return SourcePlace{0, 0, SourcePlace::Edge::bottom};
    // A wrapped line shows on several rows: the top row says how far through its line the view is.
    const long row = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long line = send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, row);
    const long rows = std::max(1L, send(QsciScintillaBase::SCI_WRAPCOUNT, line));
    const long first = send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
    // With a line wrapped on 4 rows and its third row on top, this gives 2 / 4 = 0.5; follow()
    // turns that back into floor(0.5 * 4) = 2 rows down.
    return SourcePlace{line, std::clamp(double(row - first) / double(rows), 0.0, 1.0), SourcePlace::Edge::none};
}

std::optional<SourcePlace> ScrollSync::placeToSend() {
    const long row = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    if (followed_ == row) return std::nullopt;
    followed_.reset();
    return place();
}

void ScrollSync::follow(const SourcePlace& place) {
    long row = 0;
    if (place.edge == SourcePlace::Edge::bottom) {
        row = source_.verticalScrollBar()->maximum();
    } else if (place.edge == SourcePlace::Edge::none) {
        const long lines = send(QsciScintillaBase::SCI_GETLINECOUNT);
        const long line = static_cast<long>(std::min<int64_t>(place.line, lines - 1));
        const long rows = std::max(1L, send(QsciScintillaBase::SCI_WRAPCOUNT, line));
        // Capped at the line's last row, since a fraction of 1.0 would land on the next line.
        row = send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line) +
              std::min(rows - 1, static_cast<long>(std::floor(place.within * double(rows))));
    }
    send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, row);
    // Read back, as Scintilla may stop short of the row asked for.
    followed_ = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
}
