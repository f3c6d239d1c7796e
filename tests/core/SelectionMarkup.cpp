/*
 * Converts between UTF-8 strings with inline selection marks and a UTF-16 text with a list of
 * ranges, and applies batches of edits to such a text. parse and render are the two directions, so
 * positions count UTF-16 units, not bytes. apply yields the same structure, which render can turn
 * into a string to compare.
 */
#include "SelectionMarkup.h"

#include <unicode/unistr.h>

#include <map>

using EditorCore::Text;
using EditorCore::TextEdit;
using EditorCore::TextRange;
using EditorCore::TextView;

namespace SelectionMarkup {

std::string utf8(TextView text) {
    std::string result;
    icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(result);
    return result;
}

Text utf16(std::string_view text) {
    const icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    return Text(s.getBuffer(), static_cast<size_t>(s.length()));
}

Marked parse(std::string_view markup) {
    Marked result;
    int64_t open = -1;  // where the selection being read began
    for (const char16_t c : utf16(markup)) {
        // Marks never enter the text, so this is the offset without them: "a«bc»" gives {1, 2}.
        const auto here = static_cast<int64_t>(result.text.size());
        if (c == u'|') {
            result.selections.push_back({here, 0});
        } else if (c == u'«') {
            // A "»" with no open "«" falls through to the last branch and stays as text.
            open = here;
        } else if (c == u'»' && open >= 0) {
            result.selections.push_back({open, here - open});
            open = -1;
        } else {
            result.text += c;
        }
    }
    return result;
}

std::string render(const Marked& marked) {
    std::multimap<int64_t, char16_t> marks;  // insertion order keeps "»" before a following "«" or "|"
    for (const TextRange& s : marked.selections) {
        if (s.length == 0) {
            marks.emplace(s.location, u'|');
        } else {
            marks.emplace(s.location, u'«');
            marks.emplace(s.end(), u'»');
        }
    }
    Text result;
    auto mark = marks.begin();
    // Runs one step past the last unit so that marks at the end of the text are written too.
    for (int64_t i = 0; i <= static_cast<int64_t>(marked.text.size()); ++i) {
        for (; mark != marks.end() && mark->first == i; ++mark) result += mark->second;
        if (i < static_cast<int64_t>(marked.text.size())) result += marked.text[static_cast<size_t>(i)];
    }
    return utf8(result);
}

std::optional<Marked> apply(TextView text, const std::vector<TextEdit>& edits) {
    Marked result;
    int64_t copied = 0;
    int64_t delta = 0;
    for (const TextEdit& edit : edits) {
        const TextRange r = edit.range;
        // Since copied starts at 0, this also rejects negative locations; edits that merely touch
        // pass. Subtracting avoids an overflow in location + length.
        if (r.location < copied || r.length < 0 || r.location > static_cast<int64_t>(text.size()) ||
            r.length > static_cast<int64_t>(text.size()) - r.location) {
            return std::nullopt;
        }
        result.text.append(text.substr(static_cast<size_t>(copied), static_cast<size_t>(r.location - copied)));
        result.text.append(edit.replacement);
        // delta holds only the earlier edits' growth, so it is updated afterwards: once {0, 1}
        // became "xyz", a selection at 2 moves to 4.
        result.selections.push_back({edit.selection.location + delta, edit.selection.length});
        delta += static_cast<int64_t>(edit.replacement.size()) - r.length;
        copied = r.end();
    }
    result.text.append(text.substr(static_cast<size_t>(copied)));
    const auto size = static_cast<int64_t>(result.text.size());
    for (const TextRange& s : result.selections) {
        // Checked last because the final size is known only after all edits.
        if (s.location < 0 || s.length < 0 || s.location > size || s.length > size - s.location) return std::nullopt;
    }
    return result;
}

}  // namespace SelectionMarkup
