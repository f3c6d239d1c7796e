#pragma once

// What the application benchmarks share: how long the UI thread is kept from its events, and an event loop run
// until something holds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

// Records the longest gap between the ticks of a 1 ms timer: how long the UI thread was kept from its events.
class StallProbe {
public:
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            worst_ = std::max(worst_, clock_.nsecsElapsed());
            clock_.restart();
        });
    }
    void start() {
        worst_ = 0;
        clock_.start();
        timer_.start();
    }
    // The longest stall since start(), in milliseconds.
    double stop() {
        timer_.stop();
        return double(std::max(worst_, clock_.nsecsElapsed())) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

// Runs the event loop until `done` holds or `milliseconds` have passed; whether it holds.
inline bool runUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

inline void runFor(int milliseconds) {
    runUntil([] { return false; }, milliseconds);
}
