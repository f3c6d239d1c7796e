#pragma once

#include <EditorCore/Text.h>

#include <optional>
#include <vector>

namespace EditorCore {

struct Heading {
    int level;
    Text title;
    int64_t offset;
    friend bool operator==(const Heading&, const Heading&) = default;
};

struct Toggle {
    TextRange range;
    Text replacement;
    friend bool operator==(const Toggle&, const Toggle&) = default;
};

namespace Markdown {
Text newline(TextView in);
std::vector<Heading> headings(TextView in);
std::optional<TextRange> lineRange(int64_t line, TextView in);
std::optional<Toggle> toggle(int64_t line, TextView in);
std::optional<Text> continuation(TextView line);
// The start of every unchecked task item ("- [ ] …", "1. [ ] …", indented or not), in text order.
std::vector<int64_t> uncheckedTasks(TextView in);
}  // namespace Markdown

}  // namespace EditorCore
