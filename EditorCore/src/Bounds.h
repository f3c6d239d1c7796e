#pragma once

// Checks for offsets and ranges that come from outside the core (the view, a script), following the rule
// written down in Text.h: refuse them where the result can be absent, clamp them where it cannot.

#include <EditorCore/Text.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace EditorCore::Bounds {

constexpr bool contains(TextView text, TextRange range) {
    const auto size = static_cast<int64_t>(text.size());
    return range.location >= 0 && range.length >= 0 && range.location <= size && range.length <= size - range.location;
}

constexpr bool contains(TextView text, int64_t offset) {
    return offset >= 0 && offset <= static_cast<int64_t>(text.size());
}

constexpr int64_t clamped(TextView text, int64_t offset) {
    return std::clamp<int64_t>(offset, 0, static_cast<int64_t>(text.size()));
}

// The part of `range` that lies inside the text; a negative length counts as a caret.
constexpr TextRange clamped(TextView text, TextRange range) {
    const auto size = static_cast<int64_t>(text.size());
    const int64_t start = std::clamp<int64_t>(range.location, 0, size);
    int64_t end = start;
    // Only a positive overflow is possible here, and it lies past the end of the text.
    if (range.length > 0 && __builtin_add_overflow(range.location, range.length, &end)) end = size;
    return {start, std::clamp<int64_t>(end, start, size) - start};
}

// ICU addresses strings and segments with 32-bit offsets.
constexpr bool icuSized(TextView text) {
    return text.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

inline TextView slice(TextView text, TextRange range) {
    return text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
}

}  // namespace EditorCore::Bounds
