#include "workspace/BackgroundRelease.h"

#include <QThreadPool>

namespace BackgroundRelease {
namespace {
QThreadPool& pool() {
    static QThreadPool* releases = [] {
        auto* made = new QThreadPool;  // lives for the process: a pool torn down at exit would wait on it
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *releases;
}
}  // namespace

void run(std::function<void()> work) { pool().start(std::move(work)); }

void wait() { pool().waitForDone(); }

}  // namespace BackgroundRelease
