#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

// A computation over the whole text that would hold up the UI thread for more than a frame (find-bar counting, the
// headings, the statistics) runs on a worker thread through this, and only its latest request counts: a new request
// supersedes the earlier ones (one not yet started is skipped, the result of one already running is dropped), and so
// does cancel() (the text it reads changed) or the owner's end. The result reaches `done` on the owner's thread.
class LatestWork {
public:
    // Below this many UTF-16 units a text is worked on in place: the slowest of these computations takes a few
    // milliseconds there.
    static constexpr qint64 inPlaceUnits = 200'000;

    LatestWork();
    ~LatestWork();
    LatestWork(const LatestWork&) = delete;
    LatestWork& operator=(const LatestWork&) = delete;

    // `work` runs on a worker thread and must share nothing with the UI thread; `done` takes its result.
    template <typename Work, typename Done>
    void start(Work work, Done done);
    // Drops the result of what runs.
    void cancel();
    // A request whose result has not been delivered nor dropped.
    bool running() const { return running_; }

    // Waits for every worker and delivers their results: for tests and benchmarks.
    static void settle();

private:
    static QThreadPool& pool();

    std::unique_ptr<QObject> context_;  // the watchers' parent: they go with this object
    std::shared_ptr<std::atomic<quint64>> latest_;
    bool running_ = false;
};

template <typename Work, typename Done>
void LatestWork::start(Work work, Done done) {
    using Result = std::invoke_result_t<Work&>;
    const quint64 request = ++*latest_;
    running_ = true;
    auto promise = std::make_shared<QPromise<Result>>();
    auto* watcher = new QFutureWatcher<Result>(context_.get());
    QObject::connect(watcher, &QFutureWatcherBase::finished, context_.get(),
                     [this, watcher, request, done = std::move(done)]() mutable {
                         watcher->deleteLater();
                         if (request != latest_->load() || watcher->future().resultCount() == 0) return;
                         running_ = false;
                         done(watcher->future().takeResult());
                     });
    watcher->setFuture(promise->future());
    promise->start();
    pool().start([promise, latest = latest_, request, work = std::move(work)]() mutable {
        if (request == latest->load()) promise->addResult(work());
        promise->finish();
    });
}
