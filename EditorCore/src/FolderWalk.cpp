#include "FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "Collation.h"
#include "PathText.h"

namespace EditorCore::FolderWalk {
namespace {

using Ptr = ProjectItem::Ptr;

// Build output and package caches that hold thousands of files nobody edits by hand.
bool isIgnoredFolder(std::string_view name) { return name == "node_modules" || name == "DerivedData"; }

// The file type without following a symbolic link; DT_UNKNOWN when it cannot be read.
unsigned char entryType(int directory, const char* name, unsigned char reported) {
    if (reported != DT_UNKNOWN) return reported;  // most file systems report it: no stat needed
    struct stat status {};
    if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    if (S_ISDIR(status.st_mode)) return DT_DIR;
    if (S_ISREG(status.st_mode)) return DT_REG;
    if (S_ISLNK(status.st_mode)) return DT_LNK;
    return DT_FIFO;  // any other kind: neither folder nor regular file
}

}  // namespace

// The bytes settle names that read the same, so the order is total and a plain sort is as stable as it needs to be.
// Children share their parent's path, so each name starts at the same offset of its relative path.
void sortChildren(ProjectItem& folder) {
    const size_t nameStart = folder.relativePath().empty() ? 0 : folder.relativePath().size() + 1;
    std::sort(folder.children.begin(), folder.children.end(), [nameStart](const Ptr& a, const Ptr& b) {
        if (a->isFolder != b->isFolder) return a->isFolder;
        const int order = Collation::compare(a->relativePath().substr(nameStart), b->relativePath().substr(nameStart));
        return order != 0 ? order < 0 : a->urlBytes() < b->urlBytes();
    });
}

namespace {

// Visible entries in a filled listing buffer, to size the children in one allocation.
size_t visibleEntries(const char* buffer, ssize_t filled) {
    size_t count = 0;
    for (ssize_t offset = 0; offset < filled;) {
        unsigned short length = 0;
        std::memcpy(&length, buffer + offset + offsetof(dirent64, d_reclen), sizeof length);
        count += buffer[offset + static_cast<ssize_t>(offsetof(dirent64, d_name))] != '.';
        offset += length;
    }
    return count;
}

}  // namespace

// No allocation here is larger than it must be: getdents64 fills a buffer on the stack (opendir would
// take 32 KiB from malloc for each folder) and the children are sized once from the first buffer. A
// request above 1 KiB makes glibc's malloc consolidate the small blocks freed since the last one, which
// after a previous tree was released costs ~100 ms; for a top level of up to 62 entries that now waits
// until after rootReady.
Listing list(ProjectItem& folder, bool isRoot, const std::function<bool()>& cancelled) {
    // A folder found during the walk is opened without following a link that replaced it meanwhile.
    const int directory =
        open(folder.urlBytes().data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW));
    if (directory < 0) {
        folder.inaccessible = true;
        return Listing::complete;
    }
    const std::string_view parentPath = folder.urlBytes();
    const TextView parentRelativePath = folder.relativePath();
    // Reused for every entry: an item copies what it keeps.
    std::string path;
    Text relativePath;
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const ssize_t filled = getdents64(directory, buffer, sizeof buffer);
        if (filled == 0) break;
        if (filled < 0) {  // the listing broke off: keep nothing half-read
            folder.children.clear();
            folder.inaccessible = true;
            break;
        }
        if (folder.children.empty()) folder.children.reserve(visibleEntries(buffer, filled));
        for (ssize_t offset = 0; offset < filled;) {
            unsigned short length = 0;
            unsigned char reported = DT_UNKNOWN;
            std::memcpy(&length, buffer + offset + offsetof(dirent64, d_reclen), sizeof length);
            std::memcpy(&reported, buffer + offset + offsetof(dirent64, d_type), sizeof reported);
            const char* entryName = buffer + offset + offsetof(dirent64, d_name);
            offset += length;

            const std::string_view name = entryName;
            if (name.front() == '.') continue;  // hidden, and "." and ".."
            if (cancelled && cancelled()) {
                close(directory);
                return Listing::cancelled;
            }
            const unsigned char type = entryType(directory, entryName, reported);
            if (type == DT_UNKNOWN || type == DT_LNK) continue;  // unreadable, or a link we never follow
            const bool isFolder = type == DT_DIR;
            if (isFolder && isIgnoredFolder(name)) continue;
            path.assign(parentPath);
            if (parentPath.back() != '/') path.push_back('/');
            path.append(name);
            relativePath.assign(parentRelativePath);
            if (!relativePath.empty()) relativePath += u'/';
            appendPathText(relativePath, name);
            folder.children.push_back(
                std::make_shared<ProjectItem>(ProjectItem::NormalURL{path}, relativePath, isFolder, type == DT_REG));
        }
    }
    close(directory);
    return Listing::complete;
}

namespace {

// The folders of one scan still to be listed, shared by the threads that list them.
class FolderQueue {
public:
    void push(Ptr folder) {
        const std::lock_guard lock(mutex_);
        pending_.push_back(std::move(folder));
        ++outstanding_;
        ready_.notify_one();
    }

    // The next folder to list; none once all are listed or the scan stopped. Given `cancelled`, the caller also
    // polls it while it waits, and stops the scan when it says so.
    Ptr pop(const std::function<bool()>* cancelled) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopped_) return nullptr;
            if (!pending_.empty()) {
                Ptr folder = std::move(pending_.back());
                pending_.pop_back();
                return folder;
            }
            if (outstanding_ == 0) return nullptr;
            if (!cancelled) {
                ready_.wait(lock);
                continue;
            }
            ready_.wait_for(lock, std::chrono::milliseconds(2));
            lock.unlock();
            const bool stop = (*cancelled)();
            lock.lock();
            if (stop) stopLocked();
        }
    }

    // A folder popped is listed (or given up).
    void done() {
        const std::lock_guard lock(mutex_);
        if (--outstanding_ == 0) ready_.notify_all();
    }

    void stop() {
        const std::lock_guard lock(mutex_);
        stopLocked();
    }

    bool stopped() const { return stopped_; }

private:
    void stopLocked() {
        stopped_ = true;
        ready_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Ptr> pending_;
    size_t outstanding_ = 0;
    std::atomic<bool> stopped_{false};
};

// Lists and sorts folders from `queue` until none is left, queueing the folders found in them.
void listFolders(FolderQueue& queue, const std::function<bool()>* cancelled) {
    const std::function<bool()> stopping = [&queue, cancelled] {
        if (cancelled && *cancelled && (*cancelled)()) queue.stop();
        return queue.stopped();
    };
    while (const Ptr folder = queue.pop(cancelled)) {
        if (list(*folder, false, stopping) == Listing::complete && !queue.stopped()) {
            sortChildren(*folder);
            for (auto child = folder->children.rbegin(); child != folder->children.rend(); ++child)
                if ((*child)->isFolder) queue.push(*child);
        }
        queue.done();
    }
}

}  // namespace

bool walk(const std::vector<Ptr>& folders, const std::function<bool()>& cancelled) {
    if (folders.empty()) return true;
    FolderQueue queue;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) queue.push(*folder);
    {
        constexpr unsigned maximumThreads = 4;
        const unsigned helpers = std::min(std::max(1u, std::thread::hardware_concurrency()), maximumThreads) - 1;
        std::vector<std::jthread> threads;  // each joins when the block ends
        for (unsigned i = 0; i < helpers; ++i) threads.emplace_back([&queue] { listFolders(queue, nullptr); });
        listFolders(queue, cancelled ? &cancelled : nullptr);
    }
    return !queue.stopped();
}

std::vector<Ptr> editableFiles(const Ptr& root) {
    std::vector<Ptr> files;
    std::vector<const ProjectItem*> pending{root.get()};
    while (!pending.empty()) {
        const ProjectItem* folder = pending.back();
        pending.pop_back();
        for (const Ptr& child : folder->children)
            if (child->canEdit) files.push_back(child);
        for (auto child = folder->children.rbegin(); child != folder->children.rend(); ++child)
            if ((*child)->isFolder) pending.push_back(child->get());
    }
    return files;
}

}  // namespace EditorCore::FolderWalk
