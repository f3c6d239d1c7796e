#pragma once

// How failing core tests print ranges and edits: as numbers, not as raw bytes.

#include <EditorCore/Text.h>

#include <ostream>

namespace EditorCore {

inline void PrintTo(const TextRange& range, std::ostream* out) {
    *out << '(' << range.location << ", " << range.length << ')';
}

inline void PrintTo(const TextEdit& edit, std::ostream* out) {
    *out << "edit ";
    PrintTo(edit.range, out);
    *out << " +" << edit.replacement.size() << " select ";
    PrintTo(edit.selection, out);
}

}  // namespace EditorCore
