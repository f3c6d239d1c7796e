/*
 * Turns a selection into the block of whole lines it touches and hands out that block's contents
 * and last terminator. The checked way in returns nothing for a selection that does not fit;
 * `spanning` checks nothing, so its caller must have done so.
 */
#include "LineBlock.h"

#include <EditorCore/Markdown.h>
#include <EditorCore/TextLines.h>

namespace EditorCore {

namespace {

bool splitsCrLf(TextView text, int64_t offset) {
    return offset > 0 && offset < static_cast<int64_t>(text.size()) && text[static_cast<size_t>(offset) - 1] == u'\r' &&
           text[static_cast<size_t>(offset)] == u'\n';
}

}  // namespace

bool LineBlock::fits(TextView text, TextRange selection) {
    const auto size = static_cast<int64_t>(text.size());
    // The order matters: location is known to lie within 0 to size before it is subtracted, so
    // neither the subtraction nor the later end() can overflow.
    return selection.location >= 0 && selection.length >= 0 && selection.location <= size &&
           selection.length <= size - selection.location && !splitsCrLf(text, selection.location) &&
           !splitsCrLf(text, selection.end());
}

std::optional<LineBlock> LineBlock::of(TextView text, TextRange selection) {
    if (!fits(text, selection)) return std::nullopt;
    return spanning(text, selection, TextLines::lineRange(text, selection));
}

LineBlock LineBlock::spanning(TextView text, TextRange selection, TextRange lines) {
    return LineBlock{text, selection, lines.location, lines.length, TextLines::contentsEnd(text, lines)};
}

TextView LineBlock::body() const {
    return text.substr(static_cast<size_t>(lineStart), static_cast<size_t>(contentLength()));
}

Text LineBlock::ending() const {
    if (!hasTerminator()) return Markdown::newline(text);
    return Text(text.substr(static_cast<size_t>(contentsEnd), static_cast<size_t>(end() - contentsEnd)));
}

}  // namespace EditorCore
