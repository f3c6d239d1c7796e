#include <EditorCore/Markdown.h>
#include <EditorCore/Templates.h>

#include "Bounds.h"

namespace EditorCore::Templates {

namespace {

constexpr int blankLine = 2;  // line breaks that end a line and leave one empty line after it

// The line breaks (LF, CR LF or a lone CR) that end `text` just before `end`, at most `blankLine`.
int breaksBefore(TextView text, size_t end) {
    int count = 0;
    while (end > 0 && count < blankLine) {
        const char16_t c = text[end - 1];
        if (c != u'\n' && c != u'\r') break;
        --end;
        if (c == u'\n' && end > 0 && text[end - 1] == u'\r') --end;
        ++count;
    }
    return count;
}

// The line breaks that start `text` at `start`, at most `blankLine`.
int breaksAfter(TextView text, size_t start) {
    int count = 0;
    while (start < text.size() && count < blankLine) {
        const char16_t c = text[start];
        if (c != u'\n' && c != u'\r') break;
        ++start;
        if (c == u'\r' && start < text.size() && text[start] == u'\n') ++start;
        ++count;
    }
    return count;
}

Text repeated(const Text& newline, int times) {
    Text out;
    for (int i = 0; i < times; ++i) out += newline;
    return out;
}

}  // namespace

std::optional<TextEdit> insertion(TextView text, TextRange selected, TextView block, TextView selection) {
    if (!Bounds::contains(text, selected)) return std::nullopt;
    const Text newline = Markdown::newline(text);
    const auto start = static_cast<size_t>(selected.location);
    const auto end = static_cast<size_t>(selected.location + selected.length);
    // Only the breaks still missing: a block inserted next to blank lines (another block's, say) adds no more.
    Text inserted = start == 0 ? Text() : repeated(newline, blankLine - breaksBefore(text, start));
    for (const char16_t c : block) {
        if (c == u'\n') {
            inserted += newline;
        } else {
            inserted += c;
        }
    }
    inserted += repeated(newline, blankLine - breaksAfter(text, end));

    const size_t found = inserted.find(selection);
    const TextRange selects =
        found == Text::npos
            ? TextRange{selected.location + static_cast<int64_t>(inserted.size()), 0}
            : TextRange{selected.location + static_cast<int64_t>(found), static_cast<int64_t>(selection.size())};
    return TextEdit(selected, std::move(inserted), selects);
}

}  // namespace EditorCore::Templates
