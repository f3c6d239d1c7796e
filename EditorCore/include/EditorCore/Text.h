#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace EditorCore {

using Text = std::u16string;  // a document text: UTF-16 code units
using TextView = std::u16string_view;

// (location, length) in UTF-16 units; length 0 is a caret.
struct TextRange {
    int64_t location = 0;
    int64_t length = 0;
    int64_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// One replacement computed against an unchanged text.
struct TextEdit {
    TextRange range;
    Text replacement;
    TextRange selection;  // when not given: (range.location, length of replacement)
    TextEdit(TextRange range, Text replacement, std::optional<TextRange> select = std::nullopt);
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

}  // namespace EditorCore
