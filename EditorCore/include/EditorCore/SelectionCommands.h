#pragma once

#include <EditorCore/Text.h>

#include <optional>
#include <vector>

namespace EditorCore {

struct NextMatch {
    std::vector<TextRange> ranges;  // the editing ranges with the new one, sorted by location
    TextRange added;                // the new range, to scroll into view
    friend bool operator==(const NextMatch&, const NextMatch&) = default;
};

// Selection commands as functions of the text and the selections. Ranges that do not lie inside the text are
// refused with an absent or empty result, or clamped where the result is always a range (see Text.h).
namespace SelectionCommands {

// The word at a caret: the word that contains it or starts at it, else the word that ends at it. Words
// are those of the standard word iterator (letters, numbers, ideographs, "don't", "snake_case"); a caret
// in white space or punctuation has no word, as in the usual code editors' "add next occurrence".
std::optional<TextRange> wordAround(TextView text, int64_t caret);

// The whole lines of `selected` with their terminators; when `selected` already is exactly that, those
// lines and the next one, so that repeating the command grows the selection line by line.
std::optional<TextRange> selectLine(TextView text, TextRange selected);

// The paragraph around `selected`: the run of whole lines, terminators included, that are not blank (white space
// only) around the lines of `selected`; when those lines are all blank, just them. Always a range: a selection
// outside the text is clamped to it.
TextRange selectParagraph(TextView text, TextRange selected);

// One range per line of `selected` without line terminators; the first starts at the selection, not at
// its line; empty lines contribute nothing.
std::vector<TextRange> splitIntoLines(TextView text, TextRange selected);

// The next occurrence of the first range's text (exact UTF-16 comparison) after the last range, wrapping
// around to the start, never overlapping or crossing a range. Nothing when the first range is empty or
// no occurrence is left.
std::optional<NextMatch> nextMatch(TextView text, const std::vector<TextRange>& editingRanges);

// Every non-overlapping occurrence of the needle's text from the start of the text, each search resuming
// after the previous match. Empty when the needle is empty.
std::vector<TextRange> allMatches(TextView text, TextRange needle);

}  // namespace SelectionCommands

}  // namespace EditorCore
