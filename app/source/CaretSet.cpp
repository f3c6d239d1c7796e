/*
 * Translates between the editor component's selections, counted in its own positions, and ranges
 * in UTF-16 offsets, using TextOffsets both ways. No selection state is kept here: each query asks
 * the component afresh. typing, pasting and deleting start from ranges() and return one edit per
 * place without touching the text. Their ranges all refer to the text as it stands before any of
 * the edits, so whoever applies them has to allow for the shifts.
 */
#include "source/CaretSet.h"

#include <EditorCore/TextLines.h>

#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "source/Qsci.h"
#include "source/QtText.h"
#include "source/TextOffsets.h"

using EditorCore::Text;
using EditorCore::TextEdit;
using EditorCore::TextRange;

namespace {

// Pieces of a pasted text, one per line; CR LF counts as one break and empty pieces are kept.
QStringList pasteLines(const QString& string) {
    // "a\r\nb\n" gives "a", "b" and "": the break at 1 is two units long, so the next piece starts
    // at 3, and the final break leaves an empty piece. An empty string gives one empty piece.
    const EditorCore::TextView text = QtText::view(string);
    QStringList pieces;
    int64_t start = 0;
    for (int64_t i = 0; i < static_cast<int64_t>(text.size());) {
        const int64_t terminator = EditorCore::TextLines::terminatorLength(text, i);
        if (terminator == 0) {
            ++i;
            continue;
        }
        pieces.append(string.mid(start, i - start));
        i += terminator;
        start = i;
    }
    pieces.append(string.mid(start));
    return pieces;
}

}  // namespace

CaretSet::CaretSet(QsciScintillaBase& editor, const TextOffsets& offsets) : editor_(editor), offsets_(offsets) {}

long CaretSet::send(unsigned int message, qint64 wParam, qint64 lParam) const {
    return editor_.SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

bool CaretSet::several() const { return send(QsciScintillaBase::SCI_GETSELECTIONS) > 1; }

std::vector<TextRange> CaretSet::ranges() const {
    const long count = send(QsciScintillaBase::SCI_GETSELECTIONS);
    std::vector<TextRange> ranges;
    ranges.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        const qint64 start = offsets_.offset(send(QsciScintillaBase::SCI_GETSELECTIONNSTART, i));
        const qint64 end = offsets_.offset(send(QsciScintillaBase::SCI_GETSELECTIONNEND, i));
        ranges.push_back({start, end - start});
    }
    // Sorting puts equal ranges side by side, which unique needs. Carets at 5 and 5 with a
    // selection from 2 to 4 become {2, 2} and {5, 0}; a caret and a selection that both start at 5
    // differ in length and both stay.
    std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) {
        return a.location != b.location ? a.location < b.location : a.length < b.length;
    });
    // Two carets that met at one place edit it once.
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
    return ranges;
}

TextRange CaretSet::primary() const {
    const long main = send(QsciScintillaBase::SCI_GETMAINSELECTION);
    const qint64 start = offsets_.offset(send(QsciScintillaBase::SCI_GETSELECTIONNSTART, main));
    const qint64 end = offsets_.offset(send(QsciScintillaBase::SCI_GETSELECTIONNEND, main));
    return {start, end - start};
}

void CaretSet::selectSingle(TextRange range) {
    // The message takes the caret first, then the anchor: {4, 3} puts the caret at 7 and the
    // anchor at 4. It also drops all other selections.
    send(QsciScintillaBase::SCI_SETSELECTION, offsets_.position(range.end()), offsets_.position(range.location));
}

void CaretSet::select(const std::vector<TextRange>& ranges) {
    if (ranges.empty()) return;
    const qint64 length = offsets_.length();
    // Every range is checked before the first message goes out, so one bad range cannot leave the
    // selection half replaced.
    const bool inside = std::all_of(ranges.begin(), ranges.end(), [length](const TextRange& r) {
        return r.location >= 0 && r.length >= 0 && r.end() <= length;
    });
    if (!inside) return;
    selectSingle(ranges.front());
    for (size_t i = 1; i < ranges.size(); ++i)
        send(QsciScintillaBase::SCI_ADDSELECTION, offsets_.position(ranges[i].end()),
             offsets_.position(ranges[i].location));
    // Each added selection becomes the main one, so the first is made main again at the end.
    send(QsciScintillaBase::SCI_SETMAINSELECTION, 0);
}

void CaretSet::addCaret(qint64 offset) {
    // The primary goes first because select() makes the first range the main one. With the primary
    // at 8, another caret at 2 and a new one at 5, the list is 8, 2, 5. An offset outside the text
    // makes select() change nothing.
    std::vector<TextRange> all{primary()};
    for (const TextRange& range : ranges())
        if (range != all.front()) all.push_back(range);
    all.push_back({offset, 0});
    select(all);
}

void CaretSet::collapseToPrimary() {
    if (!several()) return;
    const long main = send(QsciScintillaBase::SCI_GETMAINSELECTION);
    // Caret and anchor are passed back as the component gave them, so a selection made backwards
    // keeps its caret at the start; going through selectSingle() would move it to the end.
    send(QsciScintillaBase::SCI_SETSELECTION, send(QsciScintillaBase::SCI_GETSELECTIONNCARET, main),
         send(QsciScintillaBase::SCI_GETSELECTIONNANCHOR, main));
}

std::vector<TextEdit> CaretSet::typing(const Text& text) const {
    std::vector<TextEdit> edits;
    for (const TextRange& range : ranges()) edits.push_back(EditorCore::Editing::type(text, range));
    return edits;
}

std::vector<TextEdit> CaretSet::pasting(const QString& pasted) const {
    const std::vector<TextRange> places = ranges();
    const QStringList pieces = pasteLines(pasted);
    // Three carets and "a\nb\nc" get a line each, the topmost caret the first, as ranges()
    // ascends. With a final line break there are four pieces, so each caret gets the whole text.
    const bool onePerRange = static_cast<size_t>(pieces.size()) == places.size();
    std::vector<TextEdit> edits;
    for (size_t i = 0; i < places.size(); ++i)
        edits.push_back(EditorCore::Editing::type(
            QtText::text(onePerRange ? pieces.at(static_cast<qsizetype>(i)) : pasted), places[i]));
    return edits;
}

std::vector<TextEdit> CaretSet::deleting(bool backwards, const std::function<TextRange(qint64)>& cluster) const {
    const qint64 length = offsets_.length();
    std::vector<TextEdit> edits;
    for (const TextRange& range : ranges()) {
        TextRange gone = range;
        // The offset of the unit next to the caret: for a caret at 5, 4 backwards and 5 forwards.
        // Backwards from 0 or forwards from the end of the text there is none, so cluster is not
        // called and the edit removes nothing.
        const qint64 at = backwards ? range.location - 1 : range.location;
        if (range.length == 0 && at >= 0 && at < length) gone = cluster(at);
        edits.emplace_back(gone, Text{}, TextRange{gone.location, 0});
    }
    return edits;
}
