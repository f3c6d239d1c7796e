#include <EditorCore/Markdown.h>
#include <EditorCore/Templates.h>

#include "Bounds.h"

namespace EditorCore::Templates {

std::optional<TextEdit> insertion(TextView text, TextRange selected, TextView block, TextView selection) {
    if (!Bounds::contains(text, selected)) return std::nullopt;
    const Text newline = Markdown::newline(text);
    Text inserted;
    if (selected.location != 0) inserted += newline + newline;
    for (const char16_t c : block) {
        if (c == u'\n') {
            inserted += newline;
        } else {
            inserted += c;
        }
    }
    inserted += newline + newline;

    const size_t found = inserted.find(selection);
    const TextRange selects =
        found == Text::npos
            ? TextRange{selected.location + static_cast<int64_t>(inserted.size()), 0}
            : TextRange{selected.location + static_cast<int64_t>(found), static_cast<int64_t>(selection.size())};
    return TextEdit(selected, std::move(inserted), selects);
}

}  // namespace EditorCore::Templates
