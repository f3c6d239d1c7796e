#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Out-of-range input. Offsets, ranges and line numbers reach the core from outside (the view, the preview page,
// a script), so no function trusts them, reads outside its text or raises for them. An offset lies inside a text
// of n units when 0 ≤ offset ≤ n; a range when 0 ≤ location, 0 ≤ length and location + length ≤ n. One rule:
// - a function whose result can be absent refuses input outside the text: an optional result is nothing, a list
//   is empty (Editing::batch, change and changes, Markdown::lineRange and toggle, SelectionCommands, Navigation,
//   Templates, Conversions::convert);
// - a function that always has a result clamps its input to the text: a location before the start is the start
//   and one past the end the end, a negative length is 0, a length past the end stops there (Editing::lines and
//   wrap, SelectionCommands::selectParagraph, TextLines, Graphemes).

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
