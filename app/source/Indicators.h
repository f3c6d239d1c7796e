#pragma once

// Component indicator numbers (all in the range left to containers) used by the source view.
namespace Indicators {
constexpr int syntax = 8;         // 8–13: one per highlight colour, in the order of the highlight rows
constexpr int code = syntax + 4;  // inline code, inline math and code fences
constexpr int findMatch = 14;
constexpr int misspelled = 15;
constexpr int lineFlash = 16;  // the brief highlight of the line a jump lands on
// The selections an input-method composition will replace, drawn as selected while the component shows its caret.
constexpr int composingOver = 17;
}  // namespace Indicators
