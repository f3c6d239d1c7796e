#pragma once

// The whole lines under one selection: what every line action reads and replaces.

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore {

struct LineBlock {
    TextView text;
    TextRange selection;
    int64_t lineStart = 0;
    int64_t lineLength = 0;
    int64_t contentsEnd = 0;  // before the terminator of the block's last line

    // Whether the selection lies inside the text and neither end splits a CR LF pair, which is one
    // terminator: no caret can stand between its two units.
    static bool fits(TextView text, TextRange selection);
    // Nothing when the selection does not fit the text.
    static std::optional<LineBlock> of(TextView text, TextRange selection);
    // The given whole lines, which must lie inside the text and contain the selection.
    static LineBlock spanning(TextView text, TextRange selection, TextRange lines);

    int64_t end() const { return lineStart + lineLength; }
    int64_t contentLength() const { return contentsEnd - lineStart; }
    bool hasTerminator() const { return contentsEnd < end(); }
    TextView body() const;
    // The terminator of the block's last line, or the document's newline when that line has none.
    Text ending() const;
};

// Length of the leading run of spaces and tabs (nothing else counts as indentation here).
inline size_t indentLength(TextView line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    return i;
}

}  // namespace EditorCore
