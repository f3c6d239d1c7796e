#pragma once

#include <EditorCore/ProjectItem.h>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class EditorWindow;
class FolderObserver;
class WorkspaceBinding;

// An opened folder, shared by every editor window that shows one of its files or was opened on it. It holds the
// scanned tree for the sidebars, the flat list of editable files for the quick panel, the files opened inside it
// lately, and the sidebar state its windows share. It rescans in the background when the folder changes on disk,
// when one of its windows becomes key after a while, or when asked. It lives as long as a window (or a caller)
// holds it; nothing of it is stored.
//
// Everything here runs on the UI thread; scans run on a background thread and come back here, where only the
// newest request's result is taken.
class Workspace final : public QObject, public std::enable_shared_from_this<Workspace> {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    using Item = EditorCore::ProjectItem;

    static constexpr int recentLimit = 20;
    static constexpr int defaultWidth = 230;
    // A folder read longer ago than this is rescanned when one of its windows becomes key; much sooner when no
    // observer reports its changes.
    static constexpr std::chrono::seconds watchedStaleness{90};
    static constexpr std::chrono::seconds unwatchedStaleness{3};

    // A workspace of the folder at the path `root`, watching it from now on; no scan yet: the first
    // window attached (or the caller) starts one. `watchLimit` caps the observer's watches (tests).
    static std::shared_ptr<Workspace> make(const QString& root, std::optional<int> watchLimit = std::nullopt);
    ~Workspace() override;

    // The workspace `editor` is attached to, if any.
    static std::shared_ptr<Workspace> of(const EditorWindow& editor);

    QUrl root() const { return QUrl::fromLocalFile(rootPath_); }
    const QString& rootPath() const { return rootPath_; }
    // The root node of the last scan (a childless stand-in before the first), and every editable file below the
    // root in scan order.
    const Item::Ptr& tree() const { return tree_; }
    const std::vector<Item::Ptr>& files() const { return files_; }
    bool scanning() const { return scanning_; }
    // Files opened inside the folder, most recent first, at most 20.
    const QList<QUrl>& recent() const { return recent_; }
    // Whether `url` lies below the root (the root itself does not).
    bool contains(const QUrl& url) const;
    bool isWatched() const { return observer_ != nullptr; }
    // The number of the latest scan request.
    int generation() const { return generation_; }

    // Starts a background scan; an older one still running stops, and its result is dropped.
    void refresh();
    // Waits for the scans of every workspace to end and hands their results over, delivered or dropped: for tests
    // and benchmarks.
    static void settleScans();
    // Rescans when the folder was not read recently enough (the staleness rule).
    void refreshIfStale();
    static bool isStale(bool scanning, std::optional<Clock::time_point> lastRead, bool watched, Clock::time_point now);
    // A change reported on disk: rescans now, or once more after the scan under way.
    void folderChanged();
    void noteOpened(const QUrl& url);
    // Every window leaves the workspace.
    void detach();

    // The sidebar state shared by the windows. Showing or hiding lays out every window again.
    QSet<QString>& expanded() { return expanded_; }
    int width() const { return width_; }
    void setWidth(int width) { width_ = width; }
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // The windows attached, in the order they joined.
    QList<EditorWindow*> editors() const;

Q_SIGNALS:
    // The tree and the files changed: the top level of a first scan arrived, or a scan was delivered.
    void changed();

private:
    friend class WorkspaceBinding;
    struct ScanState;

    explicit Workspace(const QString& root);
    void startObserving(std::optional<int> watchLimit);
    void deliverTopLevel(int generation, Item::Ptr node);
    void deliver(int generation, Item::Scan scan);
    void replaceTree(Item::Ptr tree, std::vector<Item::Ptr> files);
    void reloadSidebars();

    QString rootPath_;
    Item::Ptr tree_;
    std::vector<Item::Ptr> files_;
    bool scanning_ = false;
    QSet<QString> expanded_;
    int width_ = defaultWidth;
    bool visible_ = true;
    QList<WorkspaceBinding*> bindings_;  // each leaves when its window lets it go
    std::shared_ptr<ScanState> scans_;
    int generation_ = 0;
    std::optional<Clock::time_point> lastRead_;
    std::unique_ptr<FolderObserver> observer_;
    bool pendingRefresh_ = false;
    QList<QUrl> recent_;
};
