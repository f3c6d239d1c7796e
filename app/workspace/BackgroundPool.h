#pragma once

#include <chrono>
#include <functional>

class QThreadPool;

// Threads for background work that quitting must never wait on for long: folder scans and the quick panel's
// searches, which a file on a hung network share can keep in a blocking call for good. A pool lives for the process
// (a QThreadPool that is destroyed waits for its work without bound, and the application object waits so for the
// global one). When the application object goes, `quitting()` turns true and the work still running gets a moment
// to see it and end, before the program's static objects go; what is still running then is left to the exit.
class BackgroundPool {
public:
    static constexpr std::chrono::milliseconds patienceAtExit{500};

    explicit BackgroundPool(int maximumThreads);
    ~BackgroundPool() = default;  // leaves its threads be: see above
    BackgroundPool(const BackgroundPool&) = delete;
    BackgroundPool& operator=(const BackgroundPool&) = delete;

    void start(std::function<void()> work);
    // Blocks until the work started so far has ended: for callers that must see its results now.
    void waitForDone();

    // The application is ending: work still running should stop as soon as it can.
    static bool quitting();

private:
    QThreadPool* threads_;
};
