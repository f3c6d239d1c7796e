#pragma once

// The current locale's standard comparison for sorting what people read (lines, file names):
// case- and width-insensitive, runs of digits by value, and a final code-unit tie-break so that the
// order is total. A C/POSIX locale still compares this way (ICU's POSIX collation is code-point order).

#include <EditorCore/Text.h>

namespace EditorCore::Collation {

// Negative, zero or positive like strcmp; zero only for identical texts. Safe from any thread.
int compare(TextView a, TextView b);

}  // namespace EditorCore::Collation
