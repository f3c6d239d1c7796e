#pragma once

#include <chrono>
#include <optional>

// The rule that gathers the relevant changes a folder watch reads into batches, each reported once: a batch ends once
// no relevant change came for `coalescing`, or `longestBatch` after it began when changes never pause. The times are
// given, not read from a clock, so the rule can be followed step by step.
class ChangeBatch {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds coalescing{180};
    static constexpr std::chrono::seconds longestBatch{3};

    // A relevant change was read at `now`: it opens a batch, or joins the open one.
    void note(Clock::time_point now);
    // When the open batch ends unless another change comes first; none while no batch is open.
    std::optional<Clock::time_point> end() const;
    // Closes the open batch if it has ended by `now`; whether it did.
    bool closeIfEnded(Clock::time_point now);
    // Closes the open batch at once; whether one was open.
    bool close();

private:
    std::optional<Clock::time_point> start_;
    Clock::time_point last_;
};
