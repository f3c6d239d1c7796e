#pragma once

#include <QtGlobal>
#include <optional>

#include "preview/PreviewHost.h"

class SourceView;

// The place the source view shows at its top, in the terms the page shares with it (a source line and how far
// through it), and the source scrolled to a place the page reports. The source remembers being put somewhere by the
// page, so that place is not sent back to the page: the two panes never chase each other.
class ScrollSync {
public:
    explicit ScrollSync(SourceView& source) : source_(source) {}

    // The source's top; none while the whole text fits (there is nothing to sync).
    std::optional<SourcePlace> place() const;
    // The place to send the page after the source scrolled: none when the page put the source where it is.
    std::optional<SourcePlace> placeToSend();
    // Scrolls the source so `place` is at its top.
    void follow(const SourcePlace& place);

private:
    long send(unsigned int message, long wParam = 0) const;

    SourceView& source_;
    std::optional<long> followed_;  // the first visible row where the page put the source
};
