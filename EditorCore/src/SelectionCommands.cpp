/*
 * Works out new selections from a text and the present ones, as ranges in UTF-16 units, without
 * changing the text. Word selection asks ICU's break iterator, line and paragraph selection build
 * on TextLines, and the match commands search with a Finder for the selected text. Most commands
 * first check the given ranges against the text and answer with nothing when they do not fit;
 * paragraph selection relies on TextLines to clamp instead.
 */
#include <EditorCore/SelectionCommands.h>
#include <EditorCore/TextLines.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Bounds.h"
#include "Finder.h"
#include "WordBreaks.h"

namespace EditorCore::SelectionCommands {
namespace {

int64_t size(TextView text) { return static_cast<int64_t>(text.size()); }

// The word segment that contains `offset`, when that segment is a word (not white space or punctuation).
std::optional<TextRange> wordContaining(icu::BreakIterator& iterator, int32_t offset) {
    // `following` gives the first boundary after `offset`, which is the segment's end. The rule
    // status belongs to the boundary the iterator rests on, so it must be read before `previous`
    // moves back to the start.
    const int32_t end = iterator.following(offset);
    if (end == icu::BreakIterator::DONE) return std::nullopt;
    const bool word = iterator.getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
    const int32_t start = iterator.previous();
    if (!word || start == icu::BreakIterator::DONE) return std::nullopt;
    return TextRange{start, end - start};
}

}  // namespace

std::optional<TextRange> wordAround(TextView text, int64_t caret) {
    if (!Bounds::contains(text, caret) || !Bounds::icuSized(text) || text.empty()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UText aliased = UTEXT_INITIALIZER;
    // Opened over the caller's units without a copy, so the iterator's positions are offsets in
    // `text`.
    utext_openUChars(&aliased, text.data(), size(text), &status);
    icu::BreakIterator& iterator = wordBreaks();
    iterator.setText(&aliased, status);
    std::optional<TextRange> word;
    if (U_SUCCESS(status)) {
        const auto at = static_cast<int32_t>(caret);
        // The unit after the caret is tried first, then the one before it, so a caret at a word's
        // end still finds the word. In "foo bar" a caret at 3 stands before the space; the second
        // try, at 2, gives {0, 3}.
        if (at < size(text)) word = wordContaining(iterator, at);
        if (!word && at > 0) word = wordContaining(iterator, at - 1);
    }
    utext_close(&aliased);
    return word;
}

std::optional<TextRange> selectLine(TextView text, TextRange selected) {
    if (!Bounds::contains(text, selected)) return std::nullopt;
    const TextRange lines = TextLines::lineRange(text, selected);
    // A selection that already covers whole lines grows by the next one: in "a\nb\n", {0, 2}
    // becomes {0, 4}. At the end of the text it stays as it is.
    if (selected == lines && lines.end() < size(text)) {
        const TextRange next = TextLines::lineRange(text, {lines.end(), 0});
        return TextRange{lines.location, next.end() - lines.location};
    }
    return lines;
}

// Grows the selected lines up and down until a blank line or an end of the text. A selection of
// nothing but blank lines is returned as those lines, without growing.
TextRange selectParagraph(TextView text, TextRange selected) {
    const auto blank = [text](TextRange line) {
        const TextView units = Bounds::slice(text, line);
        return std::all_of(units.begin(), units.end(), [](char16_t c) { return u_isUWhiteSpace(c); });
    };
    TextRange paragraph = TextLines::lineRange(text, selected);
    if (blank(paragraph)) return paragraph;
    for (TextRange before = paragraph; before.location > 0;) {
        // The unit before a line's start belongs to the previous line's terminator, so its line
        // range is the previous line.
        before = TextLines::lineRange(text, {before.location - 1, 0});
        if (blank(before)) break;
        paragraph = {before.location, paragraph.end() - before.location};
    }
    for (TextRange after = paragraph; after.end() < size(text);) {
        after = TextLines::lineRange(text, {after.end(), 0});
        if (blank(after)) break;
        paragraph.length = after.end() - paragraph.location;
    }
    return paragraph;
}

// One range per line, without terminators; empty lines give none. All of "ab\n\ncd" becomes {0, 2}
// and {4, 2}.
std::vector<TextRange> splitIntoLines(TextView text, TextRange selected) {
    std::vector<TextRange> ranges;
    if (!Bounds::contains(text, selected)) return ranges;
    for (int64_t c = selected.location; c < selected.end();) {
        const int64_t start = TextLines::lineStart(text, c);
        const int64_t end = std::min(selected.end(), TextLines::contentsEnd(text, start));
        if (c < end) ranges.push_back({c, end - c});
        // Continues from the line's end, terminator included, so the loop moves on even where
        // nothing was added.
        c = TextLines::lineEnd(text, start);
    }
    return ranges;
}

std::optional<NextMatch> nextMatch(TextView text, const std::vector<TextRange>& editingRanges) {
    if (editingRanges.empty()) return std::nullopt;
    for (const TextRange range : editingRanges) {
        if (!Bounds::contains(text, range)) return std::nullopt;
    }
    std::vector<TextRange> ranges = editingRanges;
    const auto byLocation = [](TextRange a, TextRange b) { return a.location < b.location; };
    std::stable_sort(ranges.begin(), ranges.end(), byLocation);
    // The needle is the selection that comes first in the text, whatever the order in which the
    // ranges were given.
    const TextView needle = Bounds::slice(text, ranges.front());
    if (needle.empty()) return std::nullopt;

    // After the last range to the end first, then every gap from the start: the search wraps around the
    // end of the text and never crosses a selection.
    int64_t lastEnd = 0;
    // The range that starts last need not end last when ranges overlap, hence the maximum over all
    // of them.
    for (const TextRange range : ranges) lastEnd = std::max(lastEnd, range.end());
    std::vector<TextRange> areas{{lastEnd, size(text) - lastEnd}};
    int64_t gapStart = 0;
    // With 20 units and the selections {3, 3} and {10, 3}, the areas are {13, 7}, {0, 3} and {6,
    // 4}, searched in that order.
    for (const TextRange range : ranges) {
        if (range.location > gapStart) areas.push_back({gapStart, range.location - gapStart});
        gapStart = std::max(gapStart, range.end());
    }

    const Finder finder(needle);
    for (const TextRange area : areas) {
        if (const std::optional<int64_t> at = finder.find(text, area.location, area.end())) {
            const TextRange added{*at, size(needle)};
            // Inserted at its sorted place, so the returned ranges stay ordered by location.
            ranges.insert(std::upper_bound(ranges.begin(), ranges.end(), added, byLocation), added);
            return NextMatch{std::move(ranges), added};
        }
    }
    return std::nullopt;
}

std::vector<TextRange> allMatches(TextView text, TextRange needle) {
    std::vector<TextRange> matches;
    // An empty needle is refused because the loop below advances by the needle's length.
    if (!Bounds::contains(text, needle) || needle.length == 0) return matches;
    const Finder finder(Bounds::slice(text, needle));
    for (int64_t from = 0; const std::optional<int64_t> at = finder.find(text, from, size(text));) {
        matches.push_back({*at, needle.length});
        // Resuming behind the match keeps matches from overlapping: "aa" in "aaaa" is found at 0
        // and 2, not at 1.
        from = *at + needle.length;
    }
    return matches;
}

}  // namespace EditorCore::SelectionCommands
