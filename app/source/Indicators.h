#pragma once

// Component indicator numbers (all in the range left to containers) used by the source view.
namespace Indicators {
constexpr int syntax = 8;  // 8–13: one per highlight colour
constexpr int findMatch = 14;
constexpr int misspelled = 15;
}  // namespace Indicators
