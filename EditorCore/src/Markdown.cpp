/*
 * Finds headings, list items and task boxes in Markdown by running ICU patterns over the text, and
 * works out what a toggle or a new list line should insert. Nothing here edits: results are text
 * or offsets in UTF-16 code units for the caller to apply. Compiled patterns are shared, while
 * each call makes its own matcher over the caller's text, and TextLines decides where lines begin
 * and end.
 */
#include <EditorCore/Markdown.h>
#include <EditorCore/TextLines.h>
#include <unicode/uchar.h>

#include <limits>

#include "Pattern.h"

namespace EditorCore::Markdown {
namespace {

// The title is matched lazily and a closing run of '#' needs a blank before it: "## Tea ##" gives
// "Tea", while "# C#" keeps "C#".
const Pattern& headingPattern() {
    static const Pattern pattern(u"^ {0,3}(#{1,6})[ \\t]+(.+?)(?:[ \\t]+#+)?[ \\t]*$");
    return pattern;
}

const Pattern& fencePattern() {
    static const Pattern pattern(u"^ {0,3}(`{3,}|~{3,})(.*)$");
    return pattern;
}

// Group 1 is the single character inside the box, the one toggle replaces. Leading '>' marks are
// accepted, so a task inside a quote can be toggled too.
const Pattern& taskPattern() {
    static const Pattern pattern(u"^[ \\t]*(?:>[ \\t]*)*(?:[-*+]|\\d+[.)])\\s+\\[([ xX])\\](?:\\s|$)");
    return pattern;
}

const Pattern& listPattern() {
    static const Pattern pattern(u"^(\\s*)([-*+]|\\d+[.)])[ \\t]+(\\[[xX ]\\][ \\t]+)?(.*)$");
    return pattern;
}

// Blanks are [ \t] rather than \s, so a match cannot run over a line break and its start stays the
// start of the task's own line.
const Pattern& uncheckedTaskPattern() {
    static const Pattern pattern(u"(?m)^[ \\t]*(?:[-*+]|\\d+[.)])[ \\t]+\\[ \\]");
    return pattern;
}

int64_t size(TextView text) { return static_cast<int64_t>(text.size()); }

// The code units of capture group `group` of the last match, or an empty view when it did not take part.
TextView group(TextView text, icu::RegexMatcher& matcher, int32_t group) {
    UErrorCode status = U_ZERO_ERROR;
    const int64_t start = matcher.start64(group, status);
    const int64_t end = matcher.end64(group, status);
    if (U_FAILURE(status) || start < 0) return {};
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

bool matched(icu::RegexMatcher& matcher, int32_t group) {
    UErrorCode status = U_ZERO_ERROR;
    return matcher.start64(group, status) >= 0 && U_SUCCESS(status);
}

// Runs `matcher` anchored at the start of the region [start, end).
bool lookingAt(icu::RegexMatcher& matcher, int64_t start, int64_t end) {
    UErrorCode status = U_ZERO_ERROR;
    // Setting the region also resets the matcher, and ICU's default anchoring bounds let ^ and $
    // match at its edges, so one matcher can serve line after line.
    matcher.region(start, end, status);
    const bool found = U_SUCCESS(status) && matcher.lookingAt(status);
    return found && U_SUCCESS(status);
}

bool isBlank(TextView text) {
    for (const char16_t c : text) {
        if (!u_isUWhiteSpace(c)) return false;
    }
    return true;
}

// The first character after at most three spaces; only '#' can start a heading and only '`' or '~' a
// fence, so every other line is settled without running a pattern.
char16_t lead(TextView text, int64_t start, int64_t end) {
    int64_t i = start;
    while (i < end && i - start < 3 && text[i] == u' ') ++i;
    // An empty line gives NUL and a fourth space is returned as it is, so neither passes for a
    // heading or a fence.
    return i < end ? text[i] : u'\0';
}

}  // namespace

// The first line's terminator stands for the whole text: "a\r\nb\n" gives "\r\n". Text without a
// terminator gets "\n".
Text newline(TextView in) {
    const int64_t end = TextLines::contentsEnd(in, 0);
    const int64_t length = TextLines::terminatorLength(in, end);
    return length > 0 ? Text(in.substr(static_cast<size_t>(end), static_cast<size_t>(length))) : Text(u"\n");
}

std::vector<Heading> headings(TextView in) {
    std::vector<Heading> found;
    if (in.empty()) return found;
    const auto headingMatcher = headingPattern().matcher(in);
    const auto fenceMatcher = fencePattern().matcher(in);
    TextView openFence;  // empty outside fenced code

    const int64_t length = size(in);
    for (int64_t start = 0; start < length;) {
        const int64_t end = TextLines::contentsEnd(in, start);
        const int64_t next = end + TextLines::terminatorLength(in, end);
        const char16_t first = lead(in, start, end);

        if ((first == u'`' || first == u'~') && lookingAt(*fenceMatcher, start, end)) {
            const TextView marker = group(in, *fenceMatcher, 1);
            // A fence closes only on a marker of the same character, at least as long, with
            // nothing but blanks after it: "````" closes "```", "~~~" does not. An unclosed fence
            // hides headings to the end of the text.
            if (openFence.empty()) {
                openFence = marker;
            } else if (marker.starts_with(openFence) && isBlank(group(in, *fenceMatcher, 2))) {
                openFence = {};
            }
        } else if (openFence.empty() && first == u'#' && lookingAt(*headingMatcher, start, end)) {
            found.push_back(
                {static_cast<int>(group(in, *headingMatcher, 1).size()), Text(group(in, *headingMatcher, 2)), start});
        }
        start = next;
    }
    return found;
}

std::optional<TextRange> lineRange(int64_t line, TextView in) {
    if (line < 0) return std::nullopt;
    const int64_t length = size(in);
    int64_t offset = 0;
    for (int64_t n = 0; n < line; ++n) {
        if (offset >= length) return std::nullopt;
        offset = TextLines::lineEnd(in, offset);
    }
    if (offset > 0 && offset == length && !TextLines::isTerminator(in.back())) return std::nullopt;
    return TextLines::lineRange(in, {offset, 0});
}

std::optional<Toggle> toggle(int64_t line, TextView in) {
    const std::optional<TextRange> range = lineRange(line, in);
    if (!range) return std::nullopt;
    const auto matcher = taskPattern().matcher(in);
    matcher->useTransparentBounds(true);
    if (!lookingAt(*matcher, range->location, range->end())) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int64_t box = matcher->start64(1, status);
    if (U_FAILURE(status) || box < 0) return std::nullopt;
    // With "- [ ] tea" as the first line the box is at 3, giving the range {3, 1} and "x"; a
    // ticked box, 'x' or 'X', gives a space.
    return Toggle{{box, 1}, in[static_cast<size_t>(box)] == u' ' ? u"x" : u" "};
}

std::optional<Text> continuation(TextView line) {
    const auto matcher = listPattern().matcher(line);
    if (!lookingAt(*matcher, 0, size(line))) return std::nullopt;
    // An item without text gives an empty string, distinct from the nothing returned for a line
    // that is no list item.
    if (isBlank(group(line, *matcher, 4))) return Text();

    Text marker(group(line, *matcher, 2));
    if (marker.size() > 1) {
        // The number of an ordered item; \d also admits digits of other scripts, which are kept as written.
        int64_t number = 0;
        bool decimal = true;
        for (size_t i = 0; i + 1 < marker.size() && decimal; ++i) {
            const char16_t c = marker[i];
            decimal = c >= u'0' && c <= u'9' && number <= (std::numeric_limits<int64_t>::max() - (c - u'0')) / 10;
            if (decimal) number = number * 10 + (c - u'0');
        }
        // The largest number has no successor: the item keeps its marker rather than wrapping around.
        if (decimal && number < std::numeric_limits<int64_t>::max()) {
            const char16_t last = marker.back();
            const std::string digits = std::to_string(number + 1);
            marker.assign(digits.begin(), digits.end());
            marker.push_back(last);
        }
    }
    // The new box starts unticked whatever the old one held: "  9. [x] tea" gives "  10. [ ] ".
    Text result(group(line, *matcher, 1));
    result.append(marker).append(matched(*matcher, 3) ? u" [ ] " : u" ");
    return result;
}

std::vector<int64_t> uncheckedTasks(TextView in) {
    std::vector<int64_t> starts;
    const auto matcher = uncheckedTaskPattern().matcher(in);
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int64_t start = matcher->start64(status);
        // ICU's multi-line mode also starts a line after VT and FF, which end no line of a document.
        if (U_SUCCESS(status) && TextLines::lineStart(in, start) == start) starts.push_back(start);
    }
    return starts;
}

}  // namespace EditorCore::Markdown
