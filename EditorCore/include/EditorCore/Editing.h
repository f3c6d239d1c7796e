#pragma once

#include <EditorCore/Text.h>

#include <optional>
#include <vector>

namespace EditorCore {

struct BatchResult {
    TextRange range;
    Text replacement;
    std::vector<TextRange> selections;
    friend bool operator==(const BatchResult&, const BatchResult&) = default;
};

// The 24 line commands; heading carries its level.
class LineAction {
public:
    enum class Kind {
        heading,
        duplicate,
        remove /* `delete` is a keyword */,
        moveUp,
        moveDown,
        join,
        insertAbove,
        insertBelow,
        indent,
        outdent,
        bullet,
        numbered,
        checklist,
        check,
        quote,
        paragraph,
        sort,
        reverseSort,
        reverse,
        unique,
        trim,
        tabsToSpaces,
        spacesToTabs,
        comment
    };
    constexpr LineAction(Kind kind)
        : kind_(kind), level_(kind == Kind::heading ? 1 : 0) {}  // NOLINT: implicit by design
    static constexpr LineAction heading(int level) { return LineAction(Kind::heading, level); }
    constexpr Kind kind() const { return kind_; }
    constexpr int level() const { return level_; }
    friend bool operator==(const LineAction&, const LineAction&) = default;

private:
    constexpr LineAction(Kind kind, int level) : kind_(kind), level_(level) {}
    Kind kind_;
    int level_;
};

namespace Editing {
TextEdit type(TextView typed, TextRange over);
TextRange lines(TextView text, TextRange range);
TextEdit wrap(TextView text, TextRange range, TextView left, TextView right);
std::optional<BatchResult> batch(const std::vector<TextEdit>& edits, TextView in);
// The part of a text of `length` units that folding `edits` reads: from the first edit's start to the last edit's
// end. Nothing when there are no edits or one lies outside the text.
std::optional<TextRange> batchSpan(const std::vector<TextEdit>& edits, int64_t length);
// batch() for a caller that holds only part of a text of `length` units: `spanText`, the units from
// `spanLocation` on. The same result as batch() over the whole text whenever that part contains
// batchSpan(edits); nothing when it does not.
std::optional<BatchResult> batch(const std::vector<TextEdit>& edits, TextView spanText, int64_t spanLocation,
                                 int64_t length);
std::optional<TextEdit> change(LineAction action, TextView in, TextRange selection);
std::vector<TextEdit> changes(LineAction action, TextView in, const std::vector<TextRange>& selections);
}  // namespace Editing

}  // namespace EditorCore
