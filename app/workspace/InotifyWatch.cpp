#include "workspace/InotifyWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "workspace/ChangeBatch.h"
#include "workspace/FolderObserver.h"

namespace {

// What changes the tree; content and attribute changes are not asked for.
constexpr uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// Folders the scan leaves out are not watched either.
bool isWatchable(std::string_view name) {
    return !name.empty() && name.front() != '.' && name != "node_modules" && name != "DerivedData";
}

bool isFolder(int directory, const dirent* entry) {
    if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
    struct stat status {};
    return fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::shared_ptr<InotifyWatch> InotifyWatch::start(const std::string& root, std::optional<int> watchLimit,
                                                  Reports reports) {
    std::shared_ptr<InotifyWatch> watch(new InotifyWatch(root, watchLimit, std::move(reports)));
    if (watch->inotify_ < 0 || watch->wake_ < 0 || (watchLimit && *watchLimit < 1)) return nullptr;
    // The root itself may be a link to the folder: it is followed, unlike the links below it.
    const int root_watch = inotify_add_watch(watch->inotify_, root.c_str(), watchedEvents | IN_ONLYDIR);
    if (root_watch < 0) return nullptr;
    watch->folders_[root_watch] = std::string();
    std::thread([watch] { watch->run(); }).detach();
    return watch;
}

InotifyWatch::InotifyWatch(std::string root, std::optional<int> watchLimit, Reports reports)
    : root_(std::move(root)),
      watchLimit_(watchLimit),
      reports_(std::move(reports)),
      inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

InotifyWatch::~InotifyWatch() {
    if (inotify_ >= 0) close(inotify_);
    if (wake_ >= 0) close(wake_);
}

void InotifyWatch::stop() {
    {
        const std::lock_guard lock(reporting_);
        stopped_ = true;
    }
    const uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
}

void InotifyWatch::settle() {
    settling_ = true;
    const uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
}

bool InotifyWatch::isStopped() {
    const std::lock_guard lock(reporting_);
    return stopped_;
}

void InotifyWatch::report(const std::function<void()>& what) {
    const std::lock_guard lock(reporting_);
    if (!stopped_ && what) what();
}

void InotifyWatch::run() {
    if (!watchTree(std::string())) {
        report(reports_.failed);
        return;
    }
    ChangeBatch batch;
    for (;;) {
        int timeout = -1;
        if (const std::optional<ChangeBatch::Clock::time_point> end = batch.end()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*end - ChangeBatch::Clock::now());
            timeout = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        pollfd waiting[] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(waiting, 2, timeout) < 0 && errno != EINTR) break;
        bool settling = false;
        if (waiting[1].revents) {
            if (isStopped()) return;
            uint64_t count = 0;
            (void)!read(wake_, &count, sizeof count);
            settling = settling_.exchange(false);
        }
        bool relevant = false;
        bool rootGone = false;
        if ((waiting[0].revents & POLLIN) || settling) {
            if (!readEvents(relevant, rootGone)) {
                report(reports_.batch);
                report(reports_.failed);
                return;
            }
        }
        const ChangeBatch::Clock::time_point now = ChangeBatch::Clock::now();
        if (relevant) batch.note(now);
        if ((settling || rootGone) ? batch.close() : batch.closeIfEnded(now)) report(reports_.batch);
        if (rootGone) {
            report(reports_.failed);
            return;
        }
        if (settling) report(reports_.settled);
    }
}

bool InotifyWatch::readEvents(bool& relevant, bool& rootGone) {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t filled = read(inotify_, buffer, sizeof buffer);
        if (filled <= 0) return true;  // drained (EAGAIN), or nothing to read
        for (ssize_t offset = 0; offset < filled;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost, folders created meanwhile among them: watch whatever is not watched yet.
                relevant = true;
                if (!watchTree(std::string())) return false;
                continue;
            }
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end()) continue;
            const std::string name = event->len ? std::string(event->name) : std::string();
            const std::string path = name.empty() ? folder->second : folder->second + '/' + name;
            if (event->mask & IN_IGNORED) {
                if (folder->second.empty()) rootGone = relevant = true;
                folders_.erase(folder);
                continue;
            }
            if ((event->mask & IN_ISDIR) && isWatchable(name)) {
                if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && !watchTree(path)) return false;
                if (event->mask & IN_MOVED_FROM) forget(path);
            }
            if (FolderObserver::isRelevant(event->mask, path)) relevant = true;
        }
    }
}

bool InotifyWatch::watch(const std::string& path, bool& watched) {
    watched = false;
    if (watchLimit_ && static_cast<int>(folders_.size()) >= *watchLimit_) return false;
    const std::string full = root_ + path;
    const int descriptor = inotify_add_watch(inotify_, full.c_str(), watchedEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
    if (descriptor < 0) return errno != ENOSPC && errno != ENOMEM;
    folders_[descriptor] = path;  // a folder moved within the tree keeps its watch under its new path
    watched = true;
    return true;
}

bool InotifyWatch::watchTree(const std::string& path) {
    std::vector<std::string> pending{path};
    if (!path.empty()) {
        bool watched = false;
        if (!watch(path, watched)) return false;
        if (!watched) return true;
    }
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.empty() ? 0 : O_NOFOLLOW);
        const int descriptor = open((root_ + folder).c_str(), flags);
        if (descriptor < 0) continue;
        DIR* listing = fdopendir(descriptor);
        if (!listing) {
            close(descriptor);
            continue;
        }
        while (const dirent* entry = readdir(listing)) {
            if (!isWatchable(entry->d_name) || !isFolder(descriptor, entry)) continue;
            const std::string child = folder + '/' + entry->d_name;
            bool watched = false;
            if (!watch(child, watched)) {
                closedir(listing);
                return false;
            }
            if (watched) pending.push_back(child);
        }
        closedir(listing);
    }
    return true;
}

void InotifyWatch::forget(const std::string& path) {
    const std::string below = path + '/';
    for (auto folder = folders_.begin(); folder != folders_.end();) {
        if (folder->second == path || folder->second.starts_with(below)) {
            inotify_rm_watch(inotify_, folder->first);
            folder = folders_.erase(folder);
        } else {
            ++folder;
        }
    }
}
