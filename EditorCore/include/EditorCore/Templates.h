#pragma once

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore::Templates {

// Inserting a block in place of `selected`: its line feeds turned into the document's newline, and as many
// newlines before and after it as it takes to stand one blank line apart from the text around it (none
// before it at the start of the document); the first occurrence of
// `selection` in the insertion is selected (the caret after the block when it does not occur). Nothing
// when `selected` lies outside the text.
std::optional<TextEdit> insertion(TextView text, TextRange selected, TextView block, TextView selection);

}  // namespace EditorCore::Templates
