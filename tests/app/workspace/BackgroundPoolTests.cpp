// Work left running on a background pool as the program ends: work that can stop is told to and ends before the
// static objects go; work stuck in a blocking call is left behind. Either way the program ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <thread>

#include "workspace/BackgroundPool.h"
#include "workspace/ChildTest.h"

namespace {

constexpr const char* childRole = "QUILLORY_BACKGROUND_POOL_CHILD";

TEST(BackgroundPoolAtExit, ChildLeavesWorkRunning) {
    if (!ChildTest::isChild(childRole)) GTEST_SKIP() << "run as a child of the test below";
    static BackgroundPool pool(2);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);  // nothing is ever written, and the write end stays open
    std::promise<void> stuck;
    std::promise<void> busy;
    pool.start([&stuck, from = ends[0]] {
        stuck.set_value();
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(from, &byte, 1);
    });
    pool.start([&busy] {
        busy.set_value();
        while (!BackgroundPool::quitting()) std::this_thread::yield();
        std::puts("stopped as told");
        std::fflush(stdout);
    });
    stuck.get_future().wait();
    busy.get_future().wait();
}

TEST(BackgroundPoolAtExit, QuittingStopsWhatCanStopAndLeavesWhatIsStuck) {
    const ChildTest::Ending ending = ChildTest::run("BackgroundPoolAtExit.ChildLeavesWorkRunning", childRole);
    ASSERT_TRUE(ending.ended) << "the program waits for the stuck work";
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_TRUE(ending.output.contains("stopped as told")) << ending.output.toStdString();
}

}  // namespace
