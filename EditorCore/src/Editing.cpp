/*
 * Builds edits as values: typing and marker toggling each return a TextEdit, while a list of edits
 * is merged into one replacement plus the selections that go with it. Both batch overloads run the
 * same fold, over the whole text or over just the span the edits touch. For the second way,
 * batchSpan gives the span, and its units then go to batch with their location and the length of
 * the whole text. Edits that break the bounds or the order yield nullopt, not a partial result.
 */
#include <EditorCore/Editing.h>
#include <EditorCore/TextLines.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <limits>

#include "Bounds.h"

namespace EditorCore::Editing {
namespace {

constexpr int64_t maxOffset = std::numeric_limits<int64_t>::max();

int64_t size(TextView text) { return static_cast<int64_t>(text.size()); }

TextView slice(TextView text, int64_t location, int64_t length) {
    return text.substr(static_cast<size_t>(location), static_cast<size_t>(length));
}

// Markers are compared as people see them: "é" typed precomposed or as e + combining accent are equal.
bool canonicallyEqual(TextView a, TextView b) {
    if (a == b) return true;
    // unorm_compare takes 32-bit lengths, so longer markers count as equal only when their units
    // are identical.
    constexpr auto limit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    if (a.size() > limit || b.size() > limit) return false;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order =
        unorm_compare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()), 0, &status);
    return U_SUCCESS(status) && order == 0;
}

// batch() given only `part` of a text of `length` units, the units from `partStart` on. A fold reads no more
// than the text between its edits, so a part that holds them is all it needs.
std::optional<BatchResult> fold(const std::vector<TextEdit>& edits, TextView part, int64_t partStart, int64_t length) {
    if (edits.empty()) return std::nullopt;
    // The part must lie wholly inside the text. Subtracting its size from the length avoids a sum
    // that could overflow.
    if (partStart < 0 || partStart > length - size(part)) return std::nullopt;
    const int64_t partEnd = partStart + size(part);
    const int64_t first = edits.front().range.location;
    if (first < partStart || first > length) return std::nullopt;

    size_t replacementSize = 0;
    for (const TextEdit& edit : edits) replacementSize += edit.replacement.size();

    // The range starts at the first edit; its length is known only after the last one.
    BatchResult result{{first, 0}, {}, {}};
    result.replacement.reserve(replacementSize);
    result.selections.reserve(edits.size());
    int64_t delta = 0;
    int64_t gapStart = first;
    for (size_t i = 0; i < edits.size(); ++i) {
        const TextEdit& edit = edits[i];
        // Locations were checked to lie in [gapStart, length] before this edit was reached.
        if (edit.range.length < 0 || length - edit.range.location < edit.range.length) return std::nullopt;
        if (edit.range.location + edit.range.length > partEnd) return std::nullopt;
        // Copies the unchanged text since the previous edit, then the new text. For "abcdefg" with
        // {2,1} replaced by "XY" and "Z" inserted at 5, this builds "XY", then "XYdeZ", to replace
        // the range {2,3}.
        result.replacement.append(slice(part, gapStart - partStart, edit.range.location - gapStart))
            .append(edit.replacement);

        // Each edit states its selection as if it were applied alone, so it moves by what the
        // earlier edits added or removed. In the example above, the caret 6 after "Z" becomes 7.
        TextRange selection{0, edit.selection.length};
        // The addition is checked because type() may hand over a caret at the largest offset.
        if (__builtin_add_overflow(edit.selection.location, delta, &selection.location)) return std::nullopt;
        // Only neighbours are compared, so equal selections merge when they follow each other.
        if (result.selections.empty() || result.selections.back() != selection) result.selections.push_back(selection);

        delta += static_cast<int64_t>(edit.replacement.size()) - edit.range.length;
        gapStart = edit.range.location + edit.range.length;
        if (i + 1 < edits.size()) {
            const int64_t next = edits[i + 1].range.location;
            // Edits must be in ascending order without overlap; touching ones are allowed. This
            // keeps the next gap's length from being negative.
            if (next < gapStart || next > length) return std::nullopt;
        }
    }

    // Selections are checked only now, because the final length depends on the deltas of all
    // edits.
    const int64_t newLength = length + delta;
    for (const TextRange& selection : result.selections) {
        if (selection.location < 0 || selection.location > newLength || selection.length < 0 ||
            selection.length > newLength - selection.location) {
            return std::nullopt;
        }
    }
    result.range.length = gapStart - first;
    return result;
}

}  // namespace

TextEdit type(TextView typed, TextRange over) {
    const auto typedLength = static_cast<int64_t>(typed.size());
    // An absurd range is rejected by whoever applies the edit; only keep the arithmetic defined here.
    const int64_t caret = over.location > maxOffset - typedLength ? maxOffset : over.location + typedLength;
    return TextEdit(over, Text(typed), TextRange{caret, 0});
}

TextRange lines(TextView text, TextRange range) { return TextLines::lineRange(text, range); }

// Toggles the markers around a range: removes them if they lie just outside or just inside it,
// otherwise adds them. The returned selection covers the same inner text each time, so a second
// call with it after wrapping finds the markers outside and takes them off again.
TextEdit wrap(TextView text, TextRange range, TextView left, TextView right) {
    const TextRange r = Bounds::clamped(text, range);
    const TextView selected = slice(text, r.location, r.length);
    const auto l = static_cast<int64_t>(left.size());
    const auto rightLength = static_cast<int64_t>(right.size());

    // The room on both sides is tested before slicing, so no slice leaves the text. With "**ab**"
    // and {2,2} selected, the edit replaces {0,6} by "ab" and selects {0,2}.
    const bool markersOutside = r.location >= l && rightLength <= size(text) - r.end() &&
                                canonicallyEqual(slice(text, r.location - l, l), left) &&
                                canonicallyEqual(slice(text, r.end(), rightLength), right);
    if (markersOutside) {
        return TextEdit({r.location - l, l + r.length + rightLength}, Text(selected),
                        TextRange{r.location - l, r.length});
    }

    // The selection must hold both markers without overlap: a lone "*" is not its own opening and
    // closing marker.
    const bool markersInside = r.length >= l + rightLength && canonicallyEqual(selected.substr(0, left.size()), left) &&
                               canonicallyEqual(selected.substr(selected.size() - right.size()), right);
    if (markersInside) {
        Text inner(selected.substr(left.size(), selected.size() - left.size() - right.size()));
        const auto innerLength = static_cast<int64_t>(inner.size());
        return TextEdit(r, std::move(inner), TextRange{r.location, innerLength});
    }

    Text wrapped;
    wrapped.reserve(left.size() + selected.size() + right.size());
    wrapped.append(left).append(selected).append(right);
    return TextEdit(r, std::move(wrapped), TextRange{r.location + l, r.length});
}

std::optional<BatchResult> batch(const std::vector<TextEdit>& edits, TextView in) {
    return fold(edits, in, 0, size(in));
}

std::optional<BatchResult> batch(const std::vector<TextEdit>& edits, TextView spanText, int64_t spanLocation,
                                 int64_t length) {
    return fold(edits, spanText, spanLocation, length);
}

// Takes edits in any order and checks only their bounds; order and overlap are left to batch. The
// ranges {2,1} and {5,0} give {2,3}.
std::optional<TextRange> batchSpan(const std::vector<TextEdit>& edits, int64_t length) {
    if (edits.empty()) return std::nullopt;
    int64_t low = length;
    int64_t high = 0;
    for (const TextEdit& edit : edits) {
        const TextRange range = edit.range;
        if (range.location < 0 || range.length < 0 || range.location > length || range.length > length - range.location)
            return std::nullopt;
        low = std::min(low, range.location);
        high = std::max(high, range.end());
    }
    return TextRange{low, high - low};
}

}  // namespace EditorCore::Editing
