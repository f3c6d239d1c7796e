/*
 * Draws right-aligned line numbers beside the source text and works out how wide their strip must
 * be. A paint asks labels() for the rows on screen; labels() looks up only the first visible line
 * through number() and counts on from there. number() remembers line starts in starts_, ascending
 * from 0 and learned only as far as asked, so an edit must reach invalidate() before the next
 * lookup, or stale starts are counted.
 */
#include "source/LineNumbers.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "source/EditorColor.h"
#include "source/SourceView.h"

namespace {

const EditorColor secondaryTextColor = editorColor(QColor(0x8A, 0x8A, 0x8E), 0x8D8D93);
constexpr int rightPadding = 4;
constexpr int leftPadding = 4;
constexpr double smallestLabelSize = 10;
constexpr double labelSizeReduction = 3;

}  // namespace

LineNumbers::LineNumbers(SourceView& source) : QWidget(&source), source_(&source) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background first, so paintEvent must fill the exposed rectangle
    // itself, even without a source.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The floor wins below 13 points: 16 gives 13, but 12 gives 10, not 9.
double LineNumbers::labelSize(double pointSize) { return std::max(pointSize - labelSizeReduction, smallestLabelSize); }

int LineNumbers::thickness() const {
    if (!source_) return minimumThickness;
    // The last line has the largest number, as wide as that many nines.
    const qint64 lines = source_->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const Measure measure{static_cast<int>(QString::number(std::max<qint64>(lines, 1)).size()), source_->pointSize()};
    if (measure != measured_) {
        const QFontMetrics metrics(source_->sourceFont(labelSize(measure.pointSize)));
        measured_ = measure;
        measuredThickness_ = std::max(
            minimumThickness, leftPadding + metrics.horizontalAdvance(QString(measure.digits, u'9')) + rightPadding);
    }
    return measuredThickness_;
}

qint64 LineNumbers::number(qint64 offset) {
    if (source_) {
        // Entry i is the start of line i, so the next line to learn is the one numbered by the count.
        const TextOffsets& offsets = source_->offsets();
        const qint64 lineCount = offsets.lineCount();
        while (starts_.back() < offset && static_cast<qint64>(starts_.size()) < lineCount) {
            const qint64 next = offsets.lineStart(static_cast<qint64>(starts_.size()));
            if (offset < next) break;
            starts_.push_back(next);
        }
    }
    // The starts at or before the offset are counted: with starts 0, 6 and 12, offsets 6 to 11
    // give 2.
    return std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin();
}

// A start equal to `location` goes too: an LF inserted right after a CR joins its break and moves
// that start by one. Entry 0 stays, because number() reads back().
void LineNumbers::invalidate(qint64 location) {
    while (starts_.size() > 1 && starts_.back() >= location) starts_.pop_back();
    update();
}

std::vector<LineNumbers::Label> LineNumbers::labels() {
    std::vector<Label> labels;
    if (!source_) return labels;
    const auto send = [this](unsigned int message, qint64 wParam = 0) {
        return static_cast<qint64>(source_->SendScintilla(message, static_cast<unsigned long>(wParam)));
    };
    const qint64 lineHeight = std::max<qint64>(1, send(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    const qint64 lineCount = send(QsciScintillaBase::SCI_GETLINECOUNT);
    const qint64 lastLine = lineCount - 1;
    const qint64 rowCount =
        send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, lastLine) + send(QsciScintillaBase::SCI_WRAPCOUNT, lastLine);
    const qint64 firstRow = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // One row more, for a row cut off at the bottom edge.
    const qint64 shownRows = send(QsciScintillaBase::SCI_LINESONSCREEN) + 1;
    const int top = source_->viewport()->geometry().top() - y();

    const qint64 firstLine = send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstRow);
    const qint64 firstNumber = number(source_->offsets().lineStart(firstLine));
    for (qint64 row = firstRow; row < std::min(rowCount, firstRow + shownRows); ++row) {
        const qint64 line = send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, row);
        // A wrapped line shows its number on its first row only.
        if (send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line) != row) continue;
        // If line index 4 fills rows 4 to 6 and row 5 is the first shown, rows 5 and 6 get no
        // label, and row 7 gets firstNumber + 1, two line heights down.
        labels.push_back({firstNumber + (line - firstLine), top + static_cast<int>((row - firstRow) * lineHeight)});
    }
    return labels;
}

void LineNumbers::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), canvas().resolve(palette()));
    if (!source_) return;
    const QFont textFont = source_->sourceFont(source_->pointSize());
    const QFont labelFont = source_->sourceFont(labelSize(source_->pointSize()));
    // The ascent is that of the source font, not the smaller label font, so that number and text
    // share a baseline.
    const int ascent = QFontMetrics(textFont).ascent() +
                       static_cast<int>(source_->SendScintilla(QsciScintillaBase::SCI_GETEXTRAASCENT));
    const QFontMetrics labelMetrics(labelFont);
    painter.setFont(labelFont);
    painter.setPen(secondaryTextColor.resolve(palette()));
    for (const Label& label : labels()) {
        const QString text = QString::number(label.number);
        const int baseline = label.top + ascent;
        // Labels come from top to bottom, so the rest lie below the ruler too.
        if (baseline - ascent > height()) break;
        painter.drawText(width() - labelMetrics.horizontalAdvance(text) - rightPadding, baseline, text);
    }
}
