// A panel's searches never hold up quitting, not even one stuck in a blocking call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>

#include "quickpanel/SearchQueue.h"
#include "workspace/ChildTest.h"

namespace {

constexpr const char* childRole = "QUILLORY_STUCK_SEARCH_CHILD";

// A search blocks in a read that never returns, its panel goes, and the program ends.
TEST(SearchQueueAtExit, ChildLeavesASearchStuckInARead) {
    if (!ChildTest::isChild(childRole)) GTEST_SKIP() << "run as a child of the test below";
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);  // nothing is ever written, and the write end stays open
    std::promise<void> reading;
    auto queue = std::make_unique<SearchQueue>();
    queue->add([&reading, from = ends[0]](const std::function<bool()>&) {
        reading.set_value();
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(from, &byte, 1);
    });
    reading.get_future().wait();
    queue.reset();
}

TEST(SearchQueueAtExit, QuittingNeverWaitsForAStuckSearch) {
    const ChildTest::Ending ending = ChildTest::run("SearchQueueAtExit.ChildLeavesASearchStuckInARead", childRole);
    ASSERT_TRUE(ending.ended) << "the program waits for the stuck search";
    EXPECT_EQ(ending.exitCode, 0) << ending.output.toStdString();
}

}  // namespace
