/*
 * Carries reports from the watch's thread to this object's thread as queued calls. Each batch
 * restarts a single-shot timer whose timeout calls back, and settling cuts that wait short. make()
 * hands out an observer only once its watch has started, so settle() can use the watch unchecked.
 */
#include "workspace/FolderObserver.h"

#include <sys/inotify.h>

#include <QFile>

#include "workspace/InotifyWatch.h"

std::unique_ptr<FolderObserver> FolderObserver::make(const QString& root, std::function<void()> onChange,
                                                     std::optional<int> watchLimit) {
    std::unique_ptr<FolderObserver> observer(new FolderObserver(std::move(onChange)));
    FolderObserver* receiver = observer.get();
    // The watch stops in this observer's destructor before anything posted to it could outlive it.
    InotifyWatch::Reports reports{
        [receiver] { QMetaObject::invokeMethod(receiver, &FolderObserver::schedule, Qt::QueuedConnection); },
        [receiver] { QMetaObject::invokeMethod(receiver, &FolderObserver::failed, Qt::QueuedConnection); },
        [receiver] { QMetaObject::invokeMethod(receiver, &FolderObserver::finishSettling, Qt::QueuedConnection); },
    };
    observer->watch_ = InotifyWatch::start(QFile::encodeName(root).toStdString(), watchLimit, std::move(reports));
    if (!observer->watch_) return nullptr;
    return observer;
}

FolderObserver::FolderObserver(std::function<void()> onChange) : didChange_(std::move(onChange)) {
    pending_.setSingleShot(true);
    pending_.setInterval(debounce);
    connect(&pending_, &QTimer::timeout, this, [this] { didChange_(); });
}

// Once stop() returns no report runs, so none can post to a destroyed receiver; calls already
// queued go with the QObject.
FolderObserver::~FolderObserver() {
    if (watch_) watch_->stop();
}

// Starting a running timer restarts it: batches at 0 and 50 ms give one call at 170 ms.
void FolderObserver::schedule() { pending_.start(); }

void FolderObserver::settle() { watch_->settle(); }

void FolderObserver::finishSettling() {
    // The batch the watch ended was reported before this: its call is made now rather than after the quiet time.
    if (pending_.isActive()) {
        pending_.stop();
        didChange_();
    }
    Q_EMIT settled();
}

bool FolderObserver::isRelevant(uint32_t mask, std::string_view path) {
    constexpr uint32_t changes =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW;
    if (!(mask & changes)) return false;
    if (mask & IN_Q_OVERFLOW) return true;
    // The slashes matter: creating /node_modules itself counts, a change at /node_modules/x does
    // not, and "/." catches hidden files as well as folders at any depth.
    for (const std::string_view ignored : {"/.", "/node_modules/", "/DerivedData/"})
        if (path.find(ignored) != std::string_view::npos) return false;
    return true;
}
