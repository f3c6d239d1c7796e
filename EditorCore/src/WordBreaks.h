#pragma once

#include <unicode/brkiter.h>

namespace EditorCore {

// ICU's word boundaries, the same whatever the user's language; each thread walks with its own clone.
icu::BreakIterator& wordBreaks();

}  // namespace EditorCore
