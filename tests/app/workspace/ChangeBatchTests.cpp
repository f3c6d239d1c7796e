// The rule that gathers a folder's changes into batches, followed with given times.
#include <gtest/gtest.h>

#include <vector>

#include "workspace/ChangeBatch.h"

namespace {

using std::chrono::milliseconds;

// Times are counted from the clock's epoch and handed to the batch, so no test waits for real time
// to pass.
ChangeBatch::Clock::time_point at(int millisecond) { return ChangeBatch::Clock::time_point(milliseconds(millisecond)); }

// The milliseconds at which batches end when changes are read at `reads`, the watch looking at every millisecond.
std::vector<int> batchEnds(const std::vector<int>& reads, int until) {
    ChangeBatch batch;
    std::vector<int> ends;
    auto read = reads.begin();
    for (int now = 0; now <= until; ++now) {
        // Changes are noted before the end is checked, so one read in the millisecond a batch ends
        // still belongs to it. `reads` must ascend, or the loop sticks at the first time already
        // past.
        for (; read != reads.end() && *read == now; ++read) batch.note(at(now));
        if (batch.closeIfEnded(at(now))) ends.push_back(now);
    }
    return ends;
}

std::vector<int> every(int step, int from, int to) {
    std::vector<int> times;
    for (int time = from; time <= to; time += step) times.push_back(time);
    return times;
}

TEST(ChangeBatchRule, ABatchEndsAfterTheQuietTimeOrItsLongestRun) {
    struct Case {
        const char* name;
        std::vector<int> reads;
        std::vector<int> ends;
    };
    // A batch ends 180 ms after its last change or 3000 ms after its first, whichever comes first.
    // In the case cut at three seconds, the change at 3050 opens a second batch, which ends at
    // 4950 + 180 = 5130.
    const Case cases[] = {
        {"a lone change", {0}, {180}},
        {"changes 100 ms apart for two seconds", every(100, 0, 2000), {2180}},
        {"a pause just short of the quiet time", {0, 179}, {359}},
        {"a pause of the quiet time ends the batch", {0, 100, 281}, {280, 461}},
        {"changes that never pause, cut at three seconds", every(50, 0, 4950), {3000, 5130}},
        {"no change", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(batchEnds(c.reads, 10'000), c.ends) << c.name;
}

TEST(ChangeBatchRule, ABatchSaysWhenItEndsAndClosesAtOnceWhenAskedTo) {
    ChangeBatch batch;
    EXPECT_EQ(batch.end(), std::nullopt);
    EXPECT_FALSE(batch.close()) << "nothing open";
    batch.note(at(0));
    batch.note(at(50));
    // The later change moves the end: 50 + 180 = 230.
    EXPECT_EQ(batch.end(), at(230));
    EXPECT_FALSE(batch.closeIfEnded(at(229)));
    EXPECT_TRUE(batch.close());
    EXPECT_EQ(batch.end(), std::nullopt);
    EXPECT_FALSE(batch.closeIfEnded(at(10'000)));
}

}  // namespace
