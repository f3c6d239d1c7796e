/*
 * Finds the Markdown constructs to colour in a text and returns them as ascending runs that do not
 * overlap. Each pattern in the table paints its matches onto an array with one kind per code unit,
 * and the array is then collapsed into runs, so units that no pattern touched yield none. An empty
 * text, or one too long for ICU, gives no runs.
 */
#include <EditorCore/Highlighting.h>

#include <algorithm>
#include <array>

#include "Bounds.h"
#include "Pattern.h"

namespace EditorCore::Highlighting {
namespace {

struct Row {
    Syntax syntax;
    // A reference, so the patterns must outlive the table: both are function statics.
    const Pattern& pattern;
};

// In order: where matches overlap, a later row wins.
const std::array<Row, 7>& rows() {
    static const Pattern heading(u"(?m)^ {0,3}#{1,6}[ \\t]+.*$");
    static const Pattern strong(u"(\\*\\*|__)(.+?)\\1");
    static const Pattern link(u"\\[[^\\]\\r\\n]*\\]\\([^\\)\\r\\n]+\\)");
    static const Pattern listMarker(u"(?m)^ *(?:[-*+]|\\d+[.)]) +(?:\\[[ xX]\\])?");
    static const Pattern inlineCode(u"`[^`\\n]+`|\\$[^$\\n]+\\$");
    static const Pattern fence(u"(?m)^ *(?:`{3,}|~{3,}).*$");
    static const Pattern arrow(u"(?m)^ +.*(?:-->|->>).*$");
    static const std::array<Row, 7> all{{
        {Syntax::heading, heading},
        {Syntax::strong, strong},
        {Syntax::link, link},
        {Syntax::listMarker, listMarker},
        {Syntax::code, inlineCode},
        {Syntax::code, fence},
        {Syntax::arrow, arrow},
    }};
    return all;
}

constexpr int8_t uncoloured = -1;

}  // namespace

std::vector<Run> runs(TextView text) {
    std::vector<Run> found;
    if (text.empty() || !Bounds::icuSized(text)) return found;
    // The kind of every unit, later rows overwriting earlier ones.
    std::vector<int8_t> kinds(text.size(), uncoloured);
    for (const Row& row : rows()) {
        const auto matcher = row.pattern.matcher(text);
        UErrorCode status = U_ZERO_ERROR;
        while (matcher->find(status) && U_SUCCESS(status)) {
            const int64_t start = matcher->start64(status);
            const int64_t end = matcher->end64(status);
            if (U_FAILURE(status)) break;
            // Painting over earlier kinds splits a match: in "# a **b**" heading fills 0 to 9,
            // strong repaints 4 to 9, and the runs become heading {0, 4} and strong {4, 5}.
            std::fill(kinds.begin() + start, kinds.begin() + end, static_cast<int8_t>(row.syntax));
        }
    }
    for (size_t i = 0; i < kinds.size();) {
        const int8_t kind = kinds[i];
        const size_t start = i;
        while (i < kinds.size() && kinds[i] == kind) ++i;
        if (kind != uncoloured)
            found.push_back(
                {{static_cast<int64_t>(start), static_cast<int64_t>(i - start)}, static_cast<Syntax>(kind)});
    }
    return found;
}

}  // namespace EditorCore::Highlighting
