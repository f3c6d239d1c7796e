/*
 * Keeps a map from inotify descriptors to folder paths in step with the disk and turns raw events
 * into batches of changed folders. start() watches the root and launches a detached thread; run()
 * there watches the rest, then sleeps in poll() until events, a wake-up or the end of a batch.
 * readEvents() updates the map and batch_, and ChangeBatch decides when reportBatch() hands the
 * changes over. Once the thread runs, it alone touches the map and batch_; stop() and settle()
 * reach it through a flag each and the eventfd.
 */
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
#include <utility>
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
    // Some file systems leave the type unknown, so the entry itself is then queried. A link to a
    // folder counts as no folder either way.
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
    // The thread's own reference keeps the object and its descriptors alive until run() returns,
    // even when the caller has let go of its own.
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
        // Reports run under this same lock, so stop() waits for one in progress. A report must
        // therefore not call stop() itself: the mutex is not recursive.
        const std::lock_guard lock(reporting_);
        stopped_ = true;
    }
    const uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
}

void InotifyWatch::settle() {
    // The flag is raised before the wake-up, so the thread finds it set when it wakes.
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

void InotifyWatch::reportBatch() {
    FolderChanges changes = std::exchange(batch_, {});
    const std::lock_guard lock(reporting_);
    if (!stopped_ && reports_.batch) reports_.batch(std::move(changes));
}

std::string InotifyWatch::fullPath(const std::string& path) const {
    if (path.empty()) return root_;
    // With root / and path /etc this gives /etc rather than //etc.
    return root_ == "/" ? path : root_ + path;
}

void InotifyWatch::noteChange(uint32_t mask, const std::string& folder, const std::string& path) {
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        if (folder.empty()) batch_ = FolderChanges::all();  // the root itself; any other folder's parent hears of it
        return;
    }
    // Creating the folder /src/new lists /src as changed and /src/new as new, both with the root
    // in front; deleting it lists only /src.
    batch_.addFolder(fullPath(folder));
    if ((mask & IN_ISDIR) && (mask & (IN_CREATE | IN_MOVED_TO))) batch_.addNewFolder(fullPath(path));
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
            // Rounded up, as 0.4 ms cut to 0 would make poll() spin until the end; kept from going
            // negative, as that would wait forever.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*end - ChangeBatch::Clock::now());
            timeout = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        pollfd waiting[] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(waiting, 2, timeout) < 0 && errno != EINTR) break;
        bool settling = false;
        if (waiting[1].revents) {
            if (isStopped()) return;
            // The counter is emptied before the flag is taken. The other way round, a settle()
            // between the two would lose its wake-up while its flag stayed set.
            uint64_t count = 0;
            (void)!read(wake_, &count, sizeof count);
            settling = settling_.exchange(false);
        }
        bool relevant = false;
        bool rootGone = false;
        // Settling reads even when poll() saw no events, since changes may have arrived after it
        // looked.
        if ((waiting[0].revents & POLLIN) || settling) {
            if (!readEvents(relevant, rootGone)) {
                batch_ = FolderChanges::all();
                reportBatch();
                report(reports_.failed);
                return;
            }
        }
        const ChangeBatch::Clock::time_point now = ChangeBatch::Clock::now();
        if (relevant) batch.note(now);
        // The batch goes out before failed or settled, so the listener has the last changes first.
        if ((settling || rootGone) ? batch.close() : batch.closeIfEnded(now)) reportBatch();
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
                batch_ = FolderChanges::all();
                // Adding a watch to a folder that has one yields the same descriptor, so going
                // over the whole tree again makes no duplicates.
                if (!watchTree(std::string())) return false;
                continue;
            }
            const auto folder = folders_.find(event->wd);
            // Events of a watch that forget() dropped may still be queued, as may the IN_IGNORED
            // that dropping it causes.
            if (folder == folders_.end()) continue;
            const std::string name = event->len ? std::string(event->name) : std::string();
            const std::string where = folder->second;  // watching a new folder below may move the map's entries
            std::string path = where;
            if (!name.empty()) path.append(1, '/').append(name);
            if (event->mask & IN_IGNORED) {
                // IN_IGNORED is the last event of a watch, sent for instance when its folder is
                // deleted; for the root it ends the whole watch.
                if (folder->second.empty()) {
                    rootGone = relevant = true;
                    batch_ = FolderChanges::all();
                }
                folders_.erase(folder);
                continue;
            }
            if ((event->mask & IN_ISDIR) && isWatchable(name)) {
                if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && !watchTree(path)) return false;
                // A watch follows its folder when it moves and would go on reporting under the old
                // path. If the folder landed elsewhere in the tree, its IN_MOVED_TO watches it
                // afresh.
                if (event->mask & IN_MOVED_FROM) forget(path);
            }
            if (FolderObserver::isRelevant(event->mask, path)) {
                relevant = true;
                noteChange(event->mask, where, path);
            }
        }
    }
}

bool InotifyWatch::watch(const std::string& path, bool& watched) {
    watched = false;
    if (watchLimit_ && static_cast<int>(folders_.size()) >= *watchLimit_) return false;
    const std::string full = root_ + path;
    const int descriptor = inotify_add_watch(inotify_, full.c_str(), watchedEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
    // Only a shortage of watches or memory ends the watch; for a folder gone or unreadable this
    // returns true with watched still false.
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
    // Each folder is watched before it is listed, so a subfolder made in between shows up in the
    // listing, in an event or in both.
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.empty() ? 0 : O_NOFOLLOW);
        const int descriptor = open((root_ + folder).c_str(), flags);
        if (descriptor < 0) continue;
        DIR* listing = fdopendir(descriptor);
        // On success the listing owns the descriptor and closedir() closes both; only a failed
        // fdopendir() leaves it to be closed here.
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
    // The slash keeps /src from taking /src2 with it, while /src/a still goes.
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
