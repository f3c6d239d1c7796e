#pragma once

#include <QPalette>

class MultiCursorView;

// Colours the Markdown syntax of the visible lines (plus a margin) with component indicators: display
// only, never in the text, the undo history or the clipboard.
class Highlighter {
public:
    // Lines beyond the visible ones, above and below, in points.
    static constexpr int margin = 150;
    // A visible range this long or longer is not coloured at all.
    static constexpr qint64 limit = 50'000;

    explicit Highlighter(MultiCursorView& view);

    void highlight();
    // Re-colours for a palette without recomputing the coloured ranges.
    void recolor(const QPalette& palette);

private:
    MultiCursorView& view_;
};
