#pragma once

// User-perceived characters (extended grapheme clusters, by ICU's rules) of a UTF-16 text: what a caret steps
// over and what Backspace deletes, so that no edit leaves half an emoji, a flag or an accented letter. Offsets
// outside the text are clamped to it (see Text.h).

#include <EditorCore/Text.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace EditorCore::Graphemes {

// The character that contains the unit at `offset`; the empty range at the end for the end of the text.
TextRange cluster(TextView text, int64_t offset);

// Whether a caret at `offset` stands between two characters (the start and the end of the text included).
bool isBoundary(TextView text, int64_t offset);

// The first boundary after `offset` (the end of the text from there).
int64_t nextBoundary(TextView text, int64_t offset);

// The last boundary before `offset` (0 from the start of the text).
int64_t previousBoundary(TextView text, int64_t offset);

// Offsets of all boundaries: 0, …, text.size(); one more entry than there are characters.
std::vector<int32_t> boundaries(TextView text);

size_t count(TextView text);

}  // namespace EditorCore::Graphemes
