#pragma once

// The six requests the quick panel answers, in their fixed order. The command palette and the keyboard shortcuts
// share one panel with two tabs; every other mode keeps its panel for itself.
enum class QuickMode { commands, shortcuts, files, headings, lines, contents };

constexpr bool hasTabs(QuickMode mode) { return mode == QuickMode::commands || mode == QuickMode::shortcuts; }
