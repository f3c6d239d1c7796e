#pragma once

// The Markdown syntax the source view colours, as runs of UTF-16 units. Display only: the view turns each kind
// into a colour and never writes it into the text.

#include <EditorCore/Text.h>

#include <cstdint>
#include <vector>

namespace EditorCore::Highlighting {

// The kinds of syntax, one colour each: code covers inline code, inline math and code fence lines.
enum class Syntax : uint8_t { heading, strong, link, listMarker, code, arrow };
inline constexpr int syntaxCount = 6;

struct Run {
    TextRange range;
    Syntax syntax;
    friend bool operator==(const Run&, const Run&) = default;
};

// The coloured runs of `text`, ascending and disjoint: every match of the highlight patterns, a later pattern
// winning where matches overlap; touching runs of one kind are one run, uncoloured text has none. Callers pass
// whole lines: the patterns read a line from its start.
std::vector<Run> runs(TextView text);

}  // namespace EditorCore::Highlighting
