#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// The watch behind FolderObserver: one inotify instance with a watch on every folder of a tree (hidden folders and
// build output left out, symbolic links never followed), read on a thread of its own. Folders created or moved in
// are watched as they appear. Relevant events are gathered into batches as ChangeBatch says (a batch ends once no
// relevant event came for 0.18 s, or 3 s after it began), and each batch is reported once.
class InotifyWatch : public std::enable_shared_from_this<InotifyWatch> {
public:
    // Called on the watch's thread.
    struct Reports {
        std::function<void()> batch;
        // No watch is left for a folder of the tree, or the root itself is gone: the watch ended.
        std::function<void()> failed;
        // What settle() asked for is done.
        std::function<void()> settled;
    };

    // Starts watching the folder at `root` (bytes of a path); none when the system refuses to (no inotify instance,
    // or no watch for the root). `watchLimit` pretends the system has no more watches than that.
    static std::shared_ptr<InotifyWatch> start(const std::string& root, std::optional<int> watchLimit, Reports reports);
    ~InotifyWatch();
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    // Ends the watch soon, without waiting for its thread; nothing is reported once this returns.
    void stop();
    // Soon, once the whole tree is watched: reads every event made before this call, ends the batch under way
    // (reporting it) and reports `settled`.
    void settle();

private:
    InotifyWatch(std::string root, std::optional<int> watchLimit, Reports reports);
    bool isStopped();
    void run();
    // Reads the events waiting; false when the watch cannot go on.
    bool readEvents(bool& relevant, bool& rootGone);
    // Watches the folder at `path` (below the root, "/"-led), then every folder below it. False when the system
    // has no watch left; a folder that vanished or cannot be read is passed over.
    bool watchTree(const std::string& path);
    bool watch(const std::string& path, bool& watched);
    // Drops the watches of the folder at `path` and below, which moved out of sight.
    void forget(const std::string& path);
    void report(const std::function<void()>& what);

    std::string root_;
    std::optional<int> watchLimit_;
    Reports reports_;
    int inotify_ = -1;
    int wake_ = -1;                                 // an eventfd that stop() and settle() write to
    std::unordered_map<int, std::string> folders_;  // watch → path below the root ("" for the root)
    std::mutex reporting_;
    bool stopped_ = false;
    std::atomic<bool> settling_ = false;
};
