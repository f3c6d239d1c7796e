#pragma once

// Which words of a text a spelling checker looks at.

#include <EditorCore/Text.h>

#include <vector>

namespace EditorCore::Spelling {

// The words worth checking, in order: words of the standard word rules (so "don't" is one word) that hold a
// letter and no digit, outside web addresses ("https://…", "www.…").
std::vector<TextRange> words(TextView text);

}  // namespace EditorCore::Spelling
