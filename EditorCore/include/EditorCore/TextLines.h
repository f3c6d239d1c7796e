#pragma once

// The line structure of a document text, the one definition every part of the program uses: a line ends with
// LF, CR, CR LF (one terminator of two units), U+0085, U+2028 or U+2029, and includes its terminator. Offsets
// outside the text are clamped to it (see Text.h).

#include <EditorCore/Text.h>

namespace EditorCore::TextLines {

constexpr bool isTerminator(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

// Length (0, 1 or 2) of the terminator that begins at `at`; 0 outside the text.
int64_t terminatorLength(TextView text, int64_t at);

// Start of the line that contains `offset` (an offset inside a CR LF pair belongs to the line it ends).
int64_t lineStart(TextView text, int64_t offset);

// End of the line that begins at `start`, after its terminator.
int64_t lineEnd(TextView text, int64_t start);

// End of the contents of the line that begins at `start`, before its terminator.
int64_t contentsEnd(TextView text, int64_t start);

// The smallest run of whole lines that contains `range` (Editing::lines).
TextRange lineRange(TextView text, TextRange range);

// The contents end of a line range: its end minus the terminator of its last line.
int64_t contentsEnd(TextView text, TextRange lines);

}  // namespace EditorCore::TextLines
