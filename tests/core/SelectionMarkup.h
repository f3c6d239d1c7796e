#pragma once

// Texts with their selections written inline, so that a test reads like the editor looks:
// '|' is a caret and «…» a selection ("a|bc", "«ab»c"). Written as UTF-8, compared as UTF-8.

#include <EditorCore/Text.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SelectionMarkup {

struct Marked {
    EditorCore::Text text;
    std::vector<EditorCore::TextRange> selections;
};

Marked parse(std::string_view markup);
std::string render(const Marked& marked);

// Applies edits that are each computed against `text` all at once, as the view does, and moves each edit's
// selection into the combined result. Nothing when the edits are out of range, unordered or overlapping,
// or a selection falls outside the result.
std::optional<Marked> apply(EditorCore::TextView text, const std::vector<EditorCore::TextEdit>& edits);

std::string utf8(EditorCore::TextView text);
EditorCore::Text utf16(std::string_view text);

}  // namespace SelectionMarkup
