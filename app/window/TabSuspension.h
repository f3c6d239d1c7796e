#pragma once

#include <cstddef>
#include <vector>

#include "shell/Mode.h"

// Which background tabs give up their previews to keep memory in check. In a tab group of four or more, a tab in
// split mode keeps its preview only while it is among the two most recently visited of the others; tabs in
// reading mode (the preview is all they show) and tabs waiting to print or copy HTML always keep theirs.
namespace TabSuspension {

struct Tab {
    Mode mode = Mode::source;
    bool waitsForOutput = false;  // a print or an HTML copy waits for the next render
    double lastVisit = 0;
    bool suspended = false;
};

// The indexes, in tab order, of the tabs of `group` whose previews are released now that the tab at `visited`
// was visited. Tabs already suspended are not listed again.
std::vector<size_t> toSuspend(const std::vector<Tab>& group, size_t visited);

}  // namespace TabSuspension
