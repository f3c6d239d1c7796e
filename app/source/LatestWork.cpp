#include "source/LatestWork.h"

#include <QCoreApplication>

LatestWork::LatestWork() : context_(std::make_unique<QObject>()), latest_(std::make_shared<std::atomic<quint64>>(0)) {}

// The workers may still run: they only skip or finish their promises, which nothing watches any more.
LatestWork::~LatestWork() { ++*latest_; }

void LatestWork::cancel() {
    ++*latest_;
    running_ = false;
}

QThreadPool& LatestWork::pool() {
    // Apart from the global pool, so that long work elsewhere (a folder search) never queues these behind it.
    static QThreadPool workers;
    return workers;
}

void LatestWork::settle() {
    pool().waitForDone();
    // The watchers learn of the finished promises through posted events, then report through signals.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
