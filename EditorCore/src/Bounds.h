#pragma once

// Checks for ranges that come from outside the core (the view, a script): every operation refuses a range
// that does not lie inside its text instead of reading past it.

#include <EditorCore/Text.h>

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

// ICU addresses strings and segments with 32-bit offsets.
constexpr bool icuSized(TextView text) {
    return text.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

inline TextView slice(TextView text, TextRange range) {
    return text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
}

}  // namespace EditorCore::Bounds
