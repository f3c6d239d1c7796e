/*
 * Picks the split-mode tabs whose previews can go: it filters the group into candidates, ranks
 * them by last visit and returns those past the kept ranks in ascending index order.
 */
#include "window/TabSuspension.h"

#include <algorithm>

namespace TabSuspension {

std::vector<size_t> toSuspend(const std::vector<Tab>& group, size_t visited) {
    constexpr size_t smallestGroup = 4;
    constexpr size_t kept = 2;
    if (group.size() < smallestGroup) return {};
    std::vector<size_t> candidates;
    for (size_t index = 0; index < group.size(); ++index) {
        const Tab& tab = group[index];
        if (index != visited && tab.mode == Mode::split && !tab.waitsForOutput) candidates.push_back(index);
    }
    // Most recent first; equal times keep tab order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&group](size_t a, size_t b) { return group[a].lastVisit > group[b].lastVisit; });
    std::vector<size_t> released;
    // Suspended tabs still take up a rank: with candidates ranked 5, 2, 7, 1 and tab 7 suspended,
    // just 1 is released.
    for (size_t rank = kept; rank < candidates.size(); ++rank)
        if (!group[candidates[rank]].suspended) released.push_back(candidates[rank]);
    std::sort(released.begin(), released.end());
    return released;
}

}  // namespace TabSuspension
