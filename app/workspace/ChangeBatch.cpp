/*
 * Keeps a batch as two times: `start_`, set while a batch is open, and `last_`, its latest change.
 */
#include "workspace/ChangeBatch.h"

#include <algorithm>
#include <utility>

void ChangeBatch::note(Clock::time_point now) {
    last_ = now;
    if (!start_) start_ = now;
}

std::optional<ChangeBatch::Clock::time_point> ChangeBatch::end() const {
    if (!start_) return std::nullopt;
    // If the last change came 2.9 s after the start, the batch ends at 3 s, not 3.08 s.
    return std::min<Clock::time_point>(last_ + coalescing, *start_ + longestBatch);
}

bool ChangeBatch::closeIfEnded(Clock::time_point now) {
    const std::optional<Clock::time_point> due = end();
    return due && now >= *due && close();
}

bool ChangeBatch::close() { return std::exchange(start_, std::nullopt).has_value(); }
