#pragma once

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore::Templates {

// Inserting a block in place of `selected`: two newlines before it unless it starts the document, its
// line feeds turned into the document's newline, two newlines after it; the first occurrence of
// `selection` in the insertion is selected (the caret after the block when it does not occur). Nothing
// when `selected` lies outside the text.
std::optional<TextEdit> insertion(TextView text, TextRange selected, TextView block, TextView selection);

}  // namespace EditorCore::Templates
