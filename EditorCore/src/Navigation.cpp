/*
 * Translates between zero-based line numbers and offsets in a text, giving nothing for a line or
 * offset outside it.
 */
#include <EditorCore/Markdown.h>
#include <EditorCore/Navigation.h>
#include <EditorCore/TextLines.h>
#include <unicode/uchar.h>

#include "Bounds.h"

namespace EditorCore::Navigation {
namespace {

TextView trimmed(TextView text) {
    while (!text.empty() && u_isUWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && u_isUWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// A line that opens a block gives the end of its range, other lines their start. A fence may carry
// more text, as in "```swift", but "$$" must stand alone.
std::optional<int64_t> editTarget(TextView text, int64_t line) {
    const std::optional<TextRange> range = Markdown::lineRange(line, text);
    if (!range) return std::nullopt;
    const TextView contents = trimmed(Bounds::slice(text, *range));
    const bool opensBlock = contents.starts_with(u"```") || contents.starts_with(u"~~~") || contents == u"$$";
    return opensBlock ? range->end() : range->location;
}

std::optional<int64_t> lineNumber(TextView text, int64_t offset) {
    if (!Bounds::contains(text, offset)) return std::nullopt;
    int64_t line = 0;
    for (int64_t start = 0;;) {
        const int64_t contentsEnd = TextLines::contentsEnd(text, start);
        const int64_t terminator = TextLines::terminatorLength(text, contentsEnd);
        if (terminator == 0 || contentsEnd + terminator > offset) return line;
        ++line;
        start = contentsEnd + terminator;
    }
}

}  // namespace EditorCore::Navigation
