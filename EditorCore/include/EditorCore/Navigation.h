#pragma once

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore::Navigation {

// Where editing a 0-based source line puts the caret: inside the block after an opening code fence
// ("```", "~~~") or a "$$" math delimiter, that is the start of the next line; otherwise the start of the
// line. Nothing when the text has no such line.
std::optional<int64_t> editTarget(TextView text, int64_t line);

// The 0-based number of the line that contains `offset` (an offset inside a CR LF pair belongs to the
// line the pair ends). Nothing when the offset lies outside the text.
std::optional<int64_t> lineNumber(TextView text, int64_t offset);

}  // namespace EditorCore::Navigation
