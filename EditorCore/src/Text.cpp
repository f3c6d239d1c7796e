/*
 * Builds an edit that by default selects its replacement, measured on the member because the
 * parameter was moved from.
 */
#include <EditorCore/Text.h>

#include <utility>

namespace EditorCore {

TextEdit::TextEdit(TextRange range, Text replacement, std::optional<TextRange> select)
    : range(range),
      replacement(std::move(replacement)),
      selection(select.value_or(TextRange{range.location, static_cast<int64_t>(this->replacement.size())})) {}

}  // namespace EditorCore
