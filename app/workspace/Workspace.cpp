/*
 * Keeps one folder's scanned tree current for all the windows bound to it. A disk change, a stale
 * read or a direct request ends in refresh(), which numbers the request and queues a scan holding
 * just a weak pointer and the shared ScanState. Results come back as queued calls on the UI
 * thread, where deliverTopLevel() and deliver() compare that number with generation_ before they
 * replace tree_ and files_ and reload the sidebars. A result that is out of date goes to
 * BackgroundRelease instead.
 */
#include "workspace/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <atomic>
#include <mutex>

#include "window/EditorWindow.h"
#include "workspace/BackgroundPool.h"
#include "workspace/BackgroundRelease.h"
#include "workspace/FileSidebar.h"
#include "workspace/FolderObserver.h"
#include "workspace/WorkspaceBinding.h"

namespace {

// Makes the path absolute and folds `.`, `..` and doubled slashes by text alone: `/a/b/../c/`
// becomes `/a/c`, and symbolic links stay unresolved. contains() relies on both of its paths
// having this form.
QString standardized(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Scans of all workspaces share these threads; each workspace still runs one scan at a time (ScanState). Quitting
// cancels them and never waits on them for long.
BackgroundPool& scanThreads() {
    static BackgroundPool threads(2);
    return threads;
}

// Runs `work` on the UI thread, later.
template <typename Work>
void onUIThread(Work&& work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Work>(work), Qt::QueuedConnection);
}

}  // namespace

// What a workspace shares with its scans: they stop as soon as a newer request is made or the workspace is gone,
// and they run one after the other.
struct Workspace::ScanState {
    std::mutex serial;
    std::atomic<int> generation{0};
    std::atomic<bool> alive{true};
};

std::shared_ptr<Workspace> Workspace::make(const QString& root, std::optional<int> watchLimit) {
    std::shared_ptr<Workspace> workspace(new Workspace(root));
    workspace->startObserving(watchLimit);
    return workspace;
}

Workspace::Workspace(const QString& root)
    : rootPath_(standardized(root)),
      tree_(std::make_shared<Item>(std::filesystem::path(QFile::encodeName(rootPath_).toStdString()),
                                   EditorCore::Text(), true, true)),
      scans_(std::make_shared<ScanState>()) {}

// Needs a shared_ptr that already owns the workspace: inside the constructor weak_from_this()
// would be empty and folderChanged() would never be reached. So make() calls it afterwards.
void Workspace::startObserving(std::optional<int> watchLimit) {
    std::weak_ptr<Workspace> weak = weak_from_this();
    observer_ = FolderObserver::make(
        rootPath_,
        [weak] {
            if (const std::shared_ptr<Workspace> workspace = weak.lock()) workspace->folderChanged();
        },
        watchLimit);
    if (!observer_) return;
    // Watches ran out below the root: changes there would go unseen, so the workspace goes on without an observer.
    connect(observer_.get(), &FolderObserver::failed, this, [this] {
        // Letting go of the observer makes isWatched() false, which shortens the staleness limit
        // from 90 s to 3 s. deleteLater() is needed because the observer is still emitting its own
        // signal here.
        if (observer_) observer_.release()->deleteLater();
    });
}

Workspace::~Workspace() {
    scans_->alive = false;
    BackgroundRelease::release(std::move(tree_), std::move(files_));
}

std::shared_ptr<Workspace> Workspace::of(const EditorWindow& editor) {
    const auto* binding = dynamic_cast<const WorkspaceBinding*>(editor.folder());
    return binding ? binding->workspace() : nullptr;
}

bool Workspace::contains(const QUrl& url) const {
    if (!url.isLocalFile()) return false;
    // The trailing slash keeps `/a/notes2/x.md` out of `/a/notes`. For the root `/`, adding one
    // would give `//`, which no cleaned path below it starts with.
    const QString prefix = rootPath_ == QStringLiteral("/") ? rootPath_ : rootPath_ + QLatin1Char('/');
    return standardized(url.toLocalFile()).startsWith(prefix);
}

void Workspace::refresh() {
    const int generation = ++generation_;
    scans_->generation = generation;
    pendingRefresh_ = false;
    scanning_ = true;
    // lastRead_ stays empty until a whole scan is delivered, so a request that overtakes the first
    // scan asks for the top level again.
    const bool firstRead = !lastRead_;
    std::weak_ptr<Workspace> weak = weak_from_this();
    std::shared_ptr<ScanState> state = scans_;
    const std::filesystem::path root = QFile::encodeName(rootPath_).toStdString();
    scanThreads().start([weak, state, generation, firstRead, root] {
        const auto cancelled = [&state, generation] {
            return !state->alive || state->generation != generation || BackgroundPool::quitting();
        };
        if (cancelled()) return;
        const std::lock_guard serial(state->serial);
        // A newer request may have come in during the wait for the lock, so ask again before
        // reading the disk.
        if (cancelled()) return;
        std::function<void(Item::Ptr)> rootReady;
        if (firstRead) {
            rootReady = [weak, generation](Item::Ptr node) {
                onUIThread([weak, generation, node]() mutable {
                    if (const std::shared_ptr<Workspace> workspace = weak.lock()) {
                        workspace->deliverTopLevel(generation, std::move(node));
                    } else {
                        BackgroundRelease::release(std::move(node));
                    }
                });
            };
        }
        Item::Scan scan = Item::scan(root, rootReady, cancelled);
        if (cancelled()) return;  // the partial tree is freed here, off the UI thread
        // The weak pointer is locked on the UI thread, not here, so a scan thread never holds the
        // last reference and never destroys the workspace.
        onUIThread([weak, generation, scan = std::move(scan)]() mutable {
            if (const std::shared_ptr<Workspace> workspace = weak.lock()) {
                workspace->deliver(generation, std::move(scan));
            } else {
                BackgroundRelease::release(std::move(scan));
            }
        });
    });
}

void Workspace::settleScans() {
    scanThreads().waitForDone();
    // Their results come through events posted to the application.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance());
}

void Workspace::deliverTopLevel(int generation, Item::Ptr node) {
    // Once deliver() has cleared scanning_, a top level of the same generation must not replace
    // the full tree.
    if (generation != generation_ || !scanning_) {
        BackgroundRelease::release(std::move(node));
        return;
    }
    std::vector<Item::Ptr> files;
    for (const Item::Ptr& child : node->children)
        if (child->canEdit) files.push_back(child);
    replaceTree(std::move(node), std::move(files));
    reloadSidebars();
    Q_EMIT changed();
}

void Workspace::deliver(int generation, Item::Scan scan) {
    if (generation != generation_) {
        BackgroundRelease::release(std::move(scan));
        return;
    }
    replaceTree(std::move(scan.tree), std::move(scan.files));
    lastRead_ = Clock::now();
    scanning_ = false;
    reloadSidebars();
    Q_EMIT changed();
    // However many changes were reported during the scan, one more scan covers them. If a slot of
    // changed() has already called refresh(), the flag is cleared and no second one starts here.
    if (pendingRefresh_) refresh();
}

void Workspace::replaceTree(Item::Ptr tree, std::vector<Item::Ptr> files) {
    BackgroundRelease::release(std::exchange(tree_, std::move(tree)), std::exchange(files_, std::move(files)));
}

void Workspace::reloadSidebars() {
    for (WorkspaceBinding* binding : bindings_) binding->fileSidebar().reload();
}

bool Workspace::isStale(bool scanning, std::optional<Clock::time_point> lastRead, bool watched, Clock::time_point now) {
    if (scanning) return false;
    // Read 60 s ago, a watched folder is still fresh and an unwatched one is stale; an age exactly
    // at the limit counts as fresh.
    return !lastRead || now - *lastRead > (watched ? watchedStaleness : unwatchedStaleness);
}

void Workspace::refreshIfStale() {
    if (isStale(scanning_, lastRead_, isWatched(), Clock::now())) refresh();
}

void Workspace::folderChanged() {
    if (scanning_) {
        pendingRefresh_ = true;
    } else {
        refresh();
    }
}

void Workspace::noteOpened(const QUrl& url) {
    if (url.isEmpty() || !contains(url)) return;
    const QUrl file = QUrl::fromLocalFile(standardized(url.toLocalFile()));
    // Removing it first moves a reopened file to the front instead of listing it twice.
    recent_.removeAll(file);
    recent_.prepend(file);
    while (recent_.size() > recentLimit) recent_.removeLast();
}

void Workspace::detach() {
    const std::shared_ptr<Workspace> keep = shared_from_this();  // the last window to leave lets go of it
    // The loop runs over the copy editors() returns, because each binding takes itself out of
    // bindings_ when it is destroyed.
    for (EditorWindow* editor : editors()) WorkspaceBinding::attach(*editor, nullptr);
}

void Workspace::setVisible(bool visible) {
    visible_ = visible;
    for (EditorWindow* editor : editors()) editor->showSidebar(visible);
}

QList<EditorWindow*> Workspace::editors() const {
    QList<EditorWindow*> result;
    for (const WorkspaceBinding* binding : bindings_) result.append(&binding->editor());
    return result;
}
