#include "workspace/BackgroundPool.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

struct Pools {
    std::mutex mutex;
    std::vector<QThreadPool*> all;
    std::atomic<bool> quitting = false;
};

Pools& pools() {
    static auto* made = new Pools;  // used while the application object goes, and by threads left running after it
    return *made;
}

// Called as the application object goes, before the static objects do.
void stopAtExit() {
    Pools& made = pools();
    made.quitting = true;
    const auto deadline = std::chrono::steady_clock::now() + BackgroundPool::patienceAtExit;
    const std::lock_guard lock(made.mutex);
    for (QThreadPool* threads : made.all) {
        threads->clear();  // work not started yet never starts
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        threads->waitForDone(int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    }
}

}  // namespace

BackgroundPool::BackgroundPool(int maximumThreads) : threads_(new QThreadPool) {
    threads_->setMaxThreadCount(maximumThreads);
    Pools& made = pools();
    const std::lock_guard lock(made.mutex);
    if (made.all.empty()) qAddPostRoutine(stopAtExit);
    made.all.push_back(threads_);
}

void BackgroundPool::start(std::function<void()> work) { threads_->start(std::move(work)); }

void BackgroundPool::waitForDone() { threads_->waitForDone(); }

bool BackgroundPool::quitting() { return pools().quitting; }
