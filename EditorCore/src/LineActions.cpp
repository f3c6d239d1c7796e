// Line actions: the block actions that copy, delete, move, join or open lines, and the merging of several
// selections into blocks. The line-by-line rewrites live in LineTransforms.

#include <EditorCore/Editing.h>
#include <EditorCore/TextLines.h>

#include <algorithm>

#include "LineBlock.h"
#include "LineTransforms.h"
#include "Pattern.h"

namespace EditorCore::Editing {
namespace {

using Kind = LineAction::Kind;

bool isValid(LineAction action) {
    return action.kind() != Kind::heading || (action.level() >= 1 && action.level() <= 6);
}

Text concat(TextView a, TextView b, TextView c = {}) {
    Text result;
    result.reserve(a.size() + b.size() + c.size());
    return result.append(a).append(b).append(c);
}

TextView slice(TextView text, int64_t start, int64_t end) {
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int64_t length(TextView text) { return static_cast<int64_t>(text.size()); }

TextEdit duplicate(const LineBlock& b) {
    const TextRange s = b.selection;
    if (s.length > 0)
        return TextEdit({s.end(), 0}, Text(slice(b.text, s.location, s.end())), TextRange{s.end(), s.length});
    const Text ending = b.ending();
    // The caret keeps its column on the copy.
    const TextRange caret{s.location + b.contentLength() + length(ending), 0};
    return TextEdit({b.contentsEnd, 0}, concat(ending, b.body()), caret);
}

TextEdit remove(const LineBlock& b) {
    if (b.hasTerminator() || b.lineStart == 0)
        return TextEdit({b.lineStart, b.lineLength}, Text(), TextRange{b.lineStart, 0});
    // The last line of a text without a final terminator takes the terminator before it along, so that
    // the caret lands at the end of the line above.
    const int64_t previousEnd = TextLines::contentsEnd(b.text, TextLines::lineStart(b.text, b.lineStart - 1));
    return TextEdit({previousEnd, b.end() - previousEnd}, Text(), TextRange{previousEnd, 0});
}

// What stays selected of a moved block: never more than its contents.
int64_t movedSelectionLength(const LineBlock& b) {
    return std::min(b.selection.length, b.contentsEnd - b.selection.location);
}

std::optional<TextEdit> moveUp(const LineBlock& b) {
    if (b.lineStart == 0) return std::nullopt;
    const int64_t above = TextLines::lineStart(b.text, b.lineStart - 1);
    const int64_t aboveEnd = TextLines::contentsEnd(b.text, above);
    const TextView contents = slice(b.text, above, aboveEnd);
    const TextView separator = slice(b.text, aboveEnd, b.lineStart);
    const TextRange selection{b.selection.location - length(contents) - length(separator), movedSelectionLength(b)};
    return TextEdit({above, b.contentsEnd - above}, concat(b.body(), separator, contents), selection);
}

std::optional<TextEdit> moveDown(const LineBlock& b) {
    if (!b.hasTerminator()) return std::nullopt;
    const int64_t below = b.end();
    const int64_t belowEnd = TextLines::contentsEnd(b.text, below);
    const TextView contents = slice(b.text, below, belowEnd);
    const TextView separator = slice(b.text, b.contentsEnd, below);
    const TextRange selection{b.selection.location + length(contents) + length(separator), movedSelectionLength(b)};
    return TextEdit({b.lineStart, belowEnd - b.lineStart}, concat(contents, separator, b.body()), selection);
}

std::optional<TextEdit> join(const LineBlock& b) {
    const TextView body = b.body();
    int64_t end = b.contentsEnd;
    if (std::none_of(body.begin(), body.end(), TextLines::isTerminator)) {
        if (!b.hasTerminator()) return std::nullopt;
        end = TextLines::contentsEnd(b.text, b.end());  // a single line joins the next one
    }
    static const Pattern lineBreak(uR"([ \t]*(?:\r\n|\n|\r)[ \t]*)");
    return TextEdit({b.lineStart, end - b.lineStart}, lineBreak.replaceAll(slice(b.text, b.lineStart, end), u" "));
}

TextView firstIndent(const LineBlock& b) {
    const TextView body = b.body();
    return body.substr(0, indentLength(body));
}

TextEdit insertAbove(const LineBlock& b) {
    const TextView indent = firstIndent(b);
    return TextEdit({b.lineStart, 0}, concat(indent, b.ending()), TextRange{b.lineStart + length(indent), 0});
}

TextEdit insertBelow(const LineBlock& b) {
    const TextView indent = firstIndent(b);
    const Text ending = b.ending();
    const TextRange caret{b.contentsEnd + length(ending) + length(indent), 0};
    return TextEdit({b.contentsEnd, 0}, concat(ending, indent), caret);
}

// Actions that act on the whole text when there is a single caret.
bool actsOnWholeText(Kind kind) {
    switch (kind) {
        case Kind::sort:
        case Kind::reverseSort:
        case Kind::reverse:
        case Kind::unique:
        case Kind::trim:
        case Kind::tabsToSpaces:
        case Kind::spacesToTabs:
            return true;
        default:
            return false;
    }
}

// Actions whose blocks merge when one ends exactly where the next begins (the others merge only when
// their lines overlap): their result depends on the lines around the block.
bool mergesAdjacentBlocks(Kind kind) {
    switch (kind) {
        case Kind::remove:
        case Kind::moveUp:
        case Kind::moveDown:
        case Kind::join:
        case Kind::sort:
        case Kind::reverseSort:
        case Kind::reverse:
        case Kind::unique:
        case Kind::numbered:
            return true;
        default:
            return false;
    }
}

std::optional<TextEdit> act(LineAction action, const LineBlock& block) {
    switch (action.kind()) {
        case Kind::duplicate:
            return duplicate(block);
        case Kind::remove:
            return remove(block);
        case Kind::moveUp:
            return moveUp(block);
        case Kind::moveDown:
            return moveDown(block);
        case Kind::join:
            return join(block);
        case Kind::insertAbove:
            return insertAbove(block);
        case Kind::insertBelow:
            return insertBelow(block);
        default:
            return LineTransforms::apply(action, block);
    }
}

// The blocks to act on; nothing when a selection does not fit the text or the selections are not
// ascending and disjoint. A merged block keeps the union of its selections and the union of their lines:
// the lines are tracked apart because a union that ends at a caret in column 0 would leave that caret's
// line out.
std::optional<std::vector<LineBlock>> blocks(LineAction action, TextView text,
                                             const std::vector<TextRange>& selections) {
    const Kind kind = action.kind();
    std::vector<LineBlock> result;
    int64_t previousEnd = 0;
    for (const TextRange& s : selections) {
        if (s.location < previousEnd || !LineBlock::fits(text, s)) return std::nullopt;
        previousEnd = s.end();
        const TextRange lines = TextLines::lineRange(text, s);
        if (result.empty()) {
            result.push_back(LineBlock::spanning(text, s, lines));
            continue;
        }
        LineBlock& last = result.back();
        const TextRange lastLines{last.lineStart, last.lineLength};
        if (lines == lastLines) {
            // On the same lines only selected text is copied again; a caret yields to a selection after
            // it just as a caret after a selection is dropped, so the copies stay in ascending order.
            if (kind == Kind::duplicate && s.length > 0) {
                if (last.selection.length == 0) {
                    last.selection = s;
                } else {
                    result.push_back(LineBlock::spanning(text, s, lines));
                }
            }
            continue;
        }
        const bool merges =
            kind != Kind::duplicate &&
            (lines.location < lastLines.end() || (lines.location == lastLines.end() && mergesAdjacentBlocks(kind)));
        if (merges) {
            const TextRange selection{last.selection.location, s.end() - last.selection.location};
            last = LineBlock::spanning(text, selection, {last.lineStart, lines.end() - last.lineStart});
        } else {
            result.push_back(LineBlock::spanning(text, s, lines));
        }
    }
    return result;
}

}  // namespace

std::optional<TextEdit> change(LineAction action, TextView in, TextRange selection) {
    if (!isValid(action)) return std::nullopt;
    const std::optional<LineBlock> block = LineBlock::of(in, selection);
    return block ? act(action, *block) : std::nullopt;
}

std::vector<TextEdit> changes(LineAction action, TextView in, const std::vector<TextRange>& selections) {
    if (selections.empty() || !isValid(action)) return {};
    if (selections.size() == 1) {
        TextRange only = selections.front();
        if (only.length == 0 && LineBlock::fits(in, only) && actsOnWholeText(action.kind())) only = {0, length(in)};
        const std::optional<TextEdit> edit = change(action, in, only);
        return edit ? std::vector<TextEdit>{*edit} : std::vector<TextEdit>{};
    }
    const std::optional<std::vector<LineBlock>> merged = blocks(action, in, selections);
    if (!merged) return {};
    std::vector<TextEdit> result;
    result.reserve(merged->size());
    for (const LineBlock& block : *merged) {
        if (std::optional<TextEdit> edit = act(action, block)) result.push_back(std::move(*edit));
    }
    return result;
}

}  // namespace EditorCore::Editing
