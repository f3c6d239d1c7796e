/*
 * Rewrites the lines of one block and returns a single edit, or nothing when the text would not
 * change. The body is split into lines and separators, the lines are either reordered, reindented
 * or given and stripped of Markdown markers, and the separators are then put back between them.
 * Whether a marker action adds or removes is decided once for the whole block, before any line is
 * rewritten. The edit also carries the new selection: the whole replacement if something was
 * selected, otherwise a caret that follows its text.
 */
#include "LineTransforms.h"

#include <EditorCore/Graphemes.h>
#include <EditorCore/TextLines.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "Collation.h"
#include "Pattern.h"

namespace EditorCore::LineTransforms {
namespace {

using Kind = LineAction::Kind;

// Takes a task box along with the marker, so "- [ ] a" leaves "a". The box needs white space or
// the line's end after it: of "- [x](url)" only "- " matches, and the link survives.
const Pattern& listMarker() {
    static const Pattern pattern(uR"(^(?:[-+*]|\d+[.)])\s+(?:\[[ xX]\](?:\s+|$))?)");
    return pattern;
}

const Pattern& taskItem() {
    static const Pattern pattern(uR"(^(?:[-+*]|\d+[.)])\s+\[[ xX]\](?:\s+|$))");
    return pattern;
}

// White space or the line's end must follow the signs, so "#tag" is not a heading.
const Pattern& anyHeading() {
    static const Pattern pattern(uR"(^#{1,6}(?:\s+|$))");
    return pattern;
}

const Pattern& quoteMarker() {
    static const Pattern pattern(uR"(^> ?)");
    return pattern;
}

// The level must be 1 to 6, since it indexes the array unchecked. "## a" does not match level 1,
// because a second # is not white space.
const Pattern& headingOfLevel(int level) {
    static const Pattern levels[] = {
        Pattern(uR"(^#{1}(?:\s+|$))"), Pattern(uR"(^#{2}(?:\s+|$))"), Pattern(uR"(^#{3}(?:\s+|$))"),
        Pattern(uR"(^#{4}(?:\s+|$))"), Pattern(uR"(^#{5}(?:\s+|$))"), Pattern(uR"(^#{6}(?:\s+|$))"),
    };
    return levels[level - 1];
}

// The pattern whose presence on every line turns a toggling action off; null for the other actions.
const Pattern* togglePattern(LineAction action) {
    switch (action.kind()) {
        // The lookahead keeps "- [ ] a" from counting as a plain bullet, so the bullet action
        // turns it into "- a" instead of stripping it.
        case Kind::bullet: {
            static const Pattern pattern(uR"(^[-+*]\s+(?!\[[ xX]\]))");
            return &pattern;
        }
        case Kind::numbered: {
            static const Pattern pattern(uR"(^\d+[.)]\s+)");
            return &pattern;
        }
        case Kind::checklist:
            return &taskItem();
        case Kind::quote:
            return &quoteMarker();
        case Kind::comment: {
            static const Pattern pattern(uR"(^<!-- .* -->$)");
            return &pattern;
        }
        case Kind::heading:
            return &headingOfLevel(action.level());
        default:
            return nullptr;
    }
}

// Views into the body, valid only while the block's text is.
struct SplitLines {
    std::vector<TextView> lines;
    std::vector<TextView> separators;  // one fewer than lines
};

// The rest after the last terminator is pushed even when empty, so there is at least one line: an
// empty body gives one empty line and no separators.
SplitLines split(TextView body) {
    SplitLines result;
    size_t start = 0;
    for (size_t i = 0; i < body.size();) {
        const auto length = static_cast<size_t>(TextLines::terminatorLength(body, static_cast<int64_t>(i)));
        if (length == 0) {
            ++i;
            continue;
        }
        result.lines.push_back(body.substr(start, i - start));
        result.separators.push_back(body.substr(i, length));
        i += length;
        start = i;
    }
    result.lines.push_back(body.substr(start));
    return result;
}

// Tab is a control character in Unicode, not a space separator, hence its own test. No-break
// spaces count here, though not as indentation.
bool isTrimmable(char16_t c) { return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR; }

TextView trimmed(TextView line) {
    size_t start = 0;
    size_t end = line.size();
    while (start < end && isTrimmable(line[start])) ++start;
    while (end > start && isTrimmable(line[end - 1])) --end;
    return line.substr(start, end - start);
}

// True when every line with something on it carries the pattern and the block is not blank: the toggle
// then removes the marker instead of adding it.
bool allMatch(const Pattern& pattern, TextView body, const std::vector<TextView>& lines) {
    // Blank lines are skipped below, so without this test a blank block would count as fully
    // marked.
    if (std::all_of(body.begin(), body.end(), [](char16_t c) { return u_isUWhiteSpace(c); })) return false;
    for (const TextView line : lines) {
        const TextView content = trimmed(line);
        if (!content.empty() && !pattern.find(content)) return false;
    }
    return true;
}

// The parts may view temporaries such as the result of `removed`: those live until the calling
// expression ends, and by then the result holds its own copy.
Text concat(std::initializer_list<TextView> parts) {
    Text result;
    size_t size = 0;
    for (const TextView part : parts) size += part.size();
    result.reserve(size);
    for (const TextView part : parts) result.append(part);
    return result;
}

// With a pattern anchored by ^ only the leading marker goes: "> > a" becomes "> a".
Text removed(const Pattern& pattern, TextView text) { return pattern.replaceAll(text, u""); }

Text spacesToTabs(TextView indent) {
    Text result;
    size_t spaces = 0;
    for (const char16_t c : indent) {
        // The count rises even when the test fails, so the first three spaces only accumulate. Six
        // spaces give a tab and two spaces; those left over are written out before any other
        // character and at the end.
        if (c == u' ' && ++spaces == 4) {
            result += u'\t';
            spaces = 0;
        } else if (c != u' ') {
            result.append(spaces, u' ');
            result += c;
            spaces = 0;
        }
    }
    result.append(spaces, u' ');
    return result;
}

Text decimal(int64_t number) {
    const std::string digits = std::to_string(number);
    return Text(digits.begin(), digits.end());
}

// Rewrites one line for the marker actions (headings, lists, tasks, quotes, paragraphs, comments).
class MarkerRules {
public:
    // Use one object per block and feed it the lines in order, because the numbering carries over
    // from call to call.
    MarkerRules(LineAction action, bool toggleOff, bool severalLines)
        : action_(action), toggleOff_(toggleOff), severalLines_(severalLines) {}

    Text operator()(TextView line) {
        const TextView indent = line.substr(0, indentLength(line));
        const TextView rest = line.substr(indent.size());
        // In a block of several lines the empty ones get no marker and no number; a single empty
        // line does get one, so that a list can be started on it.
        if (rest.empty() && severalLines_) return Text(line);
        if (toggleOff_) return concat({indent, withoutMarker(rest)});
        // Counted after the early returns: "a", "", "b" become "1. a", "", "2. b".
        ++counter_;
        switch (action_.kind()) {
            case Kind::heading: {
                const Text marker(static_cast<size_t>(action_.level()), u'#');
                // Any old level is replaced, not stacked: "### a" at level 2 becomes "## a".
                return concat({indent, marker, u" ", removed(anyHeading(), rest)});
            }
            case Kind::bullet:
                return concat({indent, u"- ", removed(listMarker(), rest)});
            case Kind::numbered:
                return concat({indent, decimal(counter_), u". ", removed(listMarker(), rest)});
            case Kind::checklist:
                // In a mixed block the lines that are tasks already keep their box, checked or
                // not.
                if (taskItem().find(rest)) return Text(line);
                return concat({indent, u"- [ ] ", removed(listMarker(), rest)});
            case Kind::check:
                return concat({indent, checkToggled(rest)});
            case Kind::quote:
                // Nothing is removed first, so in a mixed block a quoted line gains a level: "> a"
                // and "b" become "> > a" and "> b".
                return concat({indent, u"> ", rest});
            case Kind::paragraph:
                // Innermost call first: heading, list marker, quote. "# - > a" is reduced to "a",
                // while "> # a" keeps "# a".
                return concat({indent, removed(quoteMarker(), removed(listMarker(), removed(anyHeading(), rest)))});
            case Kind::comment:
                return concat({indent, u"<!-- ", rest, u" -->"});
            default:
                return Text(line);
        }
    }

private:
    Text withoutMarker(TextView rest) const {
        if (action_.kind() == Kind::comment) {
            // The toggle was decided on trimmed lines, so blanks may follow the comment; the
            // second group keeps them.
            static const Pattern commented(uR"(^<!-- (.*) -->([ \t]*)$)");
            return commented.replaceAll(rest, u"$1$2");
        }
        // The pointer is not null here: toggling off requires that the action has a pattern.
        return removed(*togglePattern(action_), rest);
    }

    // A task's box flips; any other line becomes a checked task.
    static Text checkToggled(TextView rest) {
        if (!taskItem().find(rest)) return concat({u"- [x] ", removed(listMarker(), rest)});
        static const Pattern box(uR"(^((?:[-+*]|\d+[.)])\s+)\[([ xX])\])");
        static const Pattern unchecked(uR"(^\S+\s+\[ \])");
        // $1 puts back the original marker and its spacing, so "1. [ ] a" becomes "1. [x] a". Both
        // x and X are cleared.
        return box.replaceAll(rest, unchecked.find(rest) ? u"$1[x]" : u"$1[ ]");
    }

    LineAction action_;
    bool toggleOff_;
    bool severalLines_;
    int64_t counter_ = 0;
};

// The per-line rules of the indentation and white-space actions.
Text reindented(Kind kind, TextView line) {
    switch (kind) {
        case Kind::indent:
            return concat({u"    ", line});
        case Kind::outdent: {
            // One step at most: a tab, or up to four spaces when fewer are there.
            static const Pattern step(uR"(^(?:\t| {1,4}))");
            return removed(step, line);
        }
        case Kind::trim: {
            static const Pattern trailingBlanks(uR"([ \t]+$)");
            return removed(trailingBlanks, line);
        }
        case Kind::tabsToSpaces: {
            const size_t indent = indentLength(line);
            Text result;
            // Each tab becomes four spaces whatever its column, and tabs after the indentation
            // stay.
            for (const char16_t c : line.substr(0, indent)) result.append(c == u'\t' ? u"    " : u" ");
            return result.append(line.substr(indent));
        }
        case Kind::spacesToTabs: {
            const size_t indent = indentLength(line);
            return spacesToTabs(line.substr(0, indent)).append(line.substr(indent));
        }
        default:
            return Text(line);
    }
}

// The block's lines in their new order (sorting, reversing, dropping repeats); views into the body.
std::vector<TextView> reordered(Kind kind, std::vector<TextView> lines) {
    switch (kind) {
        case Kind::sort:
            std::stable_sort(lines.begin(), lines.end(),
                             [](TextView a, TextView b) { return Collation::compare(a, b) < 0; });
            break;
        case Kind::reverseSort:
            // Sorting with the opposite comparison, rather than reversing a sorted list, keeps
            // lines that compare equal in their original order.
            std::stable_sort(lines.begin(), lines.end(),
                             [](TextView a, TextView b) { return Collation::compare(a, b) > 0; });
            break;
        case Kind::reverse:
            std::reverse(lines.begin(), lines.end());
            break;
        case Kind::unique: {
            std::unordered_set<TextView> seen;
            // Repeats are found by exact code units, not by collation; the first of them stays.
            std::erase_if(lines, [&seen](TextView line) { return !seen.insert(line).second; });
            break;
        }
        default:
            break;
    }
    return lines;
}

bool reorders(Kind kind) {
    return kind == Kind::sort || kind == Kind::reverseSort || kind == Kind::reverse || kind == Kind::unique;
}

bool rewritesIndentation(Kind kind) {
    return kind == Kind::indent || kind == Kind::outdent || kind == Kind::trim || kind == Kind::tabsToSpaces ||
           kind == Kind::spacesToTabs;
}

// Separators keep their places: the n-th separator still follows the n-th line, whatever line that now is.
template <typename Line>
Text joined(const std::vector<Line>& lines, const std::vector<TextView>& separators) {
    Text result;
    // Dropping repeats can leave more separators than are needed; the surplus at the end goes
    // unused: "a\nb\na" becomes "a\nb".
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) result.append(separators[i - 1]);
        result.append(lines[i]);
    }
    return result;
}

}  // namespace

std::optional<TextEdit> apply(LineAction action, const LineBlock& block) {
    const Kind kind = action.kind();
    const TextView body = block.body();
    const SplitLines parts = split(body);
    const Pattern* toggle = togglePattern(action);
    const bool toggleOff = toggle && allMatch(*toggle, body, parts.lines);

    Text replacement;
    if (reorders(kind)) {
        replacement = joined(reordered(kind, parts.lines), parts.separators);
    } else {
        std::vector<Text> lines;
        lines.reserve(parts.lines.size());
        MarkerRules markers(action, toggleOff, parts.lines.size() > 1);
        for (const TextView line : parts.lines) {
            lines.push_back(rewritesIndentation(kind) ? reindented(kind, line) : markers(line));
        }
        replacement = joined(lines, parts.separators);
    }
    if (replacement == body) return std::nullopt;

    const auto length = static_cast<int64_t>(replacement.size());
    // Ends before the last line's terminator, which therefore stays untouched.
    const TextRange range{block.lineStart, block.contentLength()};
    if (block.selection.length > 0) return TextEdit(range, std::move(replacement), TextRange{block.lineStart, length});

    // A comment's markers are five units before the text; the other actions shift by what they added.
    const int64_t shift = kind == Kind::comment ? (toggleOff ? -5 : 5) : length - block.contentLength();
    // Adding "- " to "abc" moves a caret from 1 to 3. Removing it from "- abc" with the caret at 1
    // gives -1, which is clamped to 0.
    const int64_t offset = std::clamp<int64_t>(block.selection.location - block.lineStart + shift, 0, length);
    // A caret never splits a character.
    const int64_t caret = block.lineStart + Graphemes::cluster(replacement, offset).location;
    // The replacement is moved only here, after its length and the caret have been read from it.
    return TextEdit(range, std::move(replacement), TextRange{caret, 0});
}

}  // namespace EditorCore::LineTransforms
