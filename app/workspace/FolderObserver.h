#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class InotifyWatch;

// Watches one folder tree for structural changes (files or folders created, removed, moved or renamed anywhere
// below it, or the folder itself moved or removed) and calls back on the UI thread once per burst: 0.12 s after the
// last batch of changes the watch reports. Changes inside hidden folders and build output, and edits of file
// contents, do not count.
class FolderObserver final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds debounce{120};

    // None when the system refuses to watch the folder at `root`. `watchLimit` pretends the system has no more
    // watches than that (tests).
    static std::unique_ptr<FolderObserver> make(const QString& root, std::function<void()> onChange,
                                                std::optional<int> watchLimit = std::nullopt);
    ~FolderObserver() override;

    // Whether an inotify event with `mask` at `path` (below the root and "/"-led, empty for the root itself) changes
    // the tree: something created, removed or moved outside a hidden folder, node_modules and DerivedData, the root
    // itself moved or removed, or events lost.
    static bool isRelevant(uint32_t mask, std::string_view path);

    // Soon, once the whole tree is watched: ends the batch of changes under way after the watch has read every change
    // made before this call, calls back at once if any of them counted, then emits settled() (unless the watch has
    // failed). Tests and benchmarks learn with it what changes caused, without waiting on the clock.
    void settle();

Q_SIGNALS:
    // The watch ended (no watch left for a new folder, or the root removed): changes go unseen from now on.
    void failed();
    void settled();

private:
    explicit FolderObserver(std::function<void()> onChange);
    // (Re)arms the delayed call of the callback.
    void schedule();
    void finishSettling();

    std::function<void()> didChange_;
    QTimer pending_;
    std::shared_ptr<InotifyWatch> watch_;
};
