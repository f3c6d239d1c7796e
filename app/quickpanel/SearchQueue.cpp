/*
 * Runs one search at a time per queue on a shared thread pool, with a single place for the next
 * one. Each job holds a reference to the queue's state, so it can finish after the queue is
 * destroyed. The mutex guards that state and is not held while a search runs.
 */
#include "quickpanel/SearchQueue.h"

#include <QThread>
#include <atomic>
#include <mutex>
#include <optional>

#include "workspace/BackgroundPool.h"

namespace {

struct Pending {
    SearchQueue::Search search;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

// The searches of every panel; quitting never waits on them.
BackgroundPool& searchThreads() {
    static BackgroundPool threads(QThread::idealThreadCount());
    return threads;
}

}  // namespace

struct SearchQueue::State : std::enable_shared_from_this<State> {
    std::mutex mutex;
    bool running = false;
    std::shared_ptr<std::atomic<bool>> current;
    std::optional<Pending> waiting;

    // Called with the mutex held.
    void start(Pending next) {
        running = true;
        current = next.cancelled;
        searchThreads().start([self = shared_from_this(), next = std::move(next)] {
            const std::shared_ptr<std::atomic<bool>> flag = next.cancelled;
            next.search([flag] { return flag->load() || BackgroundPool::quitting(); });
            // Called without the mutex, which finished() takes itself before it starts the waiting
            // search.
            self->finished();
        });
    }

    void finished() {
        std::lock_guard lock(mutex);
        running = false;
        current.reset();
        if (waiting) {
            Pending next = std::move(*waiting);
            waiting.reset();
            start(std::move(next));
        }
    }
};

SearchQueue::SearchQueue() : state_(std::make_shared<State>()) {}

SearchQueue::~SearchQueue() { cancelAll(); }

void SearchQueue::add(Search search) {
    std::lock_guard lock(state_->mutex);
    Pending next{std::move(search), std::make_shared<std::atomic<bool>>(false)};
    if (state_->running) {
        // A newer search replaces the waiting one: with A running, adding B and then C means B
        // never runs. A is not cancelled here.
        if (state_->waiting) state_->waiting->cancelled->store(true);
        state_->waiting = std::move(next);
    } else {
        state_->start(std::move(next));
    }
}

void SearchQueue::cancelAll() {
    std::lock_guard lock(state_->mutex);
    // The running search only sees its flag; `running` stays true until it returns, so a search
    // added now still waits.
    if (state_->current) state_->current->store(true);
    state_->waiting.reset();
}
