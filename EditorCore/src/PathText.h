#pragma once

// File names are bytes on Linux and usually UTF-8; the text shown and searched is UTF-16.

#include <EditorCore/Text.h>

#include <string_view>

namespace EditorCore {

// The name as text; a byte sequence that is not UTF-8 reads as U+FFFD. The path itself keeps its bytes.
Text pathText(std::string_view bytes);
void appendPathText(Text& to, std::string_view bytes);

}  // namespace EditorCore
