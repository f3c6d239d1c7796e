/*
 * Picks the search once, by needle length: the constructor fills either the shift table or the
 * standard library's searcher, and find follows whichever was set up. Results are offsets from the
 * start of the text, not of the searched part.
 */
#include "Finder.h"

#include <algorithm>

namespace EditorCore {

Finder::Finder(TextView needle) : needle_(needle) {
    if (needle.size() >= longNeedle) {
        long_.emplace(needle.begin(), needle.end());
        return;
    }
    // Units that share a low byte share a shift: the smallest, so that no occurrence is skipped.
    const auto last = static_cast<uint8_t>(needle.size() - 1);
    shift_.fill(static_cast<uint8_t>(needle.size()));
    // The last unit is left out, so no shift is zero. For "abc", a gives 2, b gives 1 and
    // everything else 3.
    for (uint8_t i = 0; i < last; ++i) shift_[needle[i] & 0xFF] = static_cast<uint8_t>(last - i);
}

std::optional<int64_t> Finder::find(TextView text, int64_t from, int64_t to) const {
    const auto length = static_cast<int64_t>(needle_.size());
    if (to - from < length) return std::nullopt;
    if (long_) {
        const TextView area = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        const auto found = (*long_)(area.begin(), area.end()).first;
        if (found == area.end()) return std::nullopt;
        return from + (found - area.begin());
    }
    const char16_t last = needle_.back();
    const TextView head = needle_.substr(0, needle_.size() - 1);
    for (int64_t at = from; at <= to - length;) {
        const char16_t unit = text[static_cast<size_t>(at + length - 1)];
        if (unit == last && text.substr(static_cast<size_t>(at), head.size()) == head) return at;
        // Searching "xxabc" for "abc", the window at 0 ends in a, so it moves by 2 and matches
        // there.
        at += shift_[unit & 0xFF];
    }
    return std::nullopt;
}

}  // namespace EditorCore
