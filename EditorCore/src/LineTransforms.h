#pragma once

// The line actions that rewrite a block line by line (markers, indentation, sorting) rather than move it.

#include <EditorCore/Editing.h>

#include <optional>

#include "LineBlock.h"

namespace EditorCore::LineTransforms {

// Nothing when the block would stay exactly as it is.
std::optional<TextEdit> apply(LineAction action, const LineBlock& block);

}  // namespace EditorCore::LineTransforms
