// Opening a large folder (100,000 files in 5,000 folders) as a workspace in an editor window, offscreen, against
// `find DIR -type f | sort` of the same tree in the same run. One run; each figure is printed beside its budget:
//   the sidebar paints the top level within 100 ms of opening;
//   the full scan is delivered within 1.5 times the peer's time;
//   the UI thread never stalls longer than 16 ms while opening, rescanning after a change, and closing;
//   the sidebar paints the row of a file made by another program within 0.6 s;
//   the workspace adds at most 64 MiB to the process (its proportional set size, PSS);
//   10,000 files made within 2 s cause at most 2 rescans.
// Paints go to the offscreen platform's backing store: the times are lower bounds of what a person sees on a
// screen, and the memory that of this one process. bench/folder_on_screen.sh measures the application under X,
// its whole process tree.
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "../core/BenchSupport.h"
#include "UiThreadProbe.h"
#include "document/MarkdownDocument.h"
#include "opening/MarkdownDocumentController.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "window/PreviewLifecycle.h"
#include "window/TabGroupWindow.h"
#include "window/UnavailablePreview.h"
#include "workspace/BackgroundRelease.h"
#include "workspace/FileSidebar.h"
#include "workspace/FileTree.h"
#include "workspace/ProjectTreeModel.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceBinding.h"

namespace {

constexpr int patience = 60'000;  // ms a scan may take before the run gives up on it

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

double proportionalMiB() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string field;
    double kib = 0;
    while (rollup >> field)
        if (field == "Pss:" && rollup >> kib) break;
    return kib / 1024.0;
}

// The time from its start to the first paint of the sidebar's outline that shows what `shown` looks for.
class OutlinePaint final : public QObject {
public:
    OutlinePaint(FileSidebar& sidebar, std::function<bool(const QPaintEvent&)> shown)
        : viewport_(sidebar.outline().viewport()), shown_(std::move(shown)) {
        viewport_->installEventFilter(this);
        timer_.start();
    }
    ~OutlinePaint() override {
        if (viewport_) viewport_->removeEventFilter(this);  // the window may be closed already
    }

    // Milliseconds; negative until it painted.
    double painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && painted_ < 0 && shown_(static_cast<const QPaintEvent&>(*event)))
            painted_ = double(timer_.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QPointer<QWidget> viewport_;
    std::function<bool(const QPaintEvent&)> shown_;
    QElapsedTimer timer_;
    double painted_ = -1;
};

const char* verdict(bool within) { return within ? "within budget" : "OVER BUDGET"; }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // No page: the preview is not what is measured.
    PreviewLifecycle::setFactory(
        [](PreviewHost& host) { return std::make_unique<UnavailablePreview>(*host.reader()); });
    const QString tree = QString::fromStdString(bench::benchTree().string());
    const QString scratch = tree + "/zz-bench-scratch";
    QDir(scratch).removeRecursively();
    std::printf("Opening %s\n", qPrintable(tree));

    std::vector<double> peers;
    for (int run = 0; run < 3; ++run)
        peers.push_back(bench::timeProcess({"sh", "-c", "find '" + tree.toStdString() + "' -type f | sort"}) * 1000);
    std::sort(peers.begin(), peers.end());
    const double peer = peers[1];  // the median of three

    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    EditorWindow* editor = controller.newTab(nullptr);
    editor->present();
    editor->window()->tabGroup()->resize(1200, 1400);  // tall enough to show every row of the top level
    runFor(300);
    malloc_trim(0);
    const double residentBefore = residentMiB();
    const double proportionalBefore = proportionalMiB();
    const double heapBefore = heapMiB();

    // Opening.
    StallProbe probe;
    probe.start();
    QElapsedTimer opening;
    opening.start();
    std::shared_ptr<Workspace> workspace = Workspace::make(tree);
    WorkspaceBinding::attach(*editor, workspace);
    FileSidebar& sidebar = dynamic_cast<WorkspaceBinding*>(editor->folder())->fileSidebar();
    const double attached = double(opening.nsecsElapsed()) / 1e6;
    const OutlinePaint topLevelPaint(sidebar,
                                     [&sidebar](const QPaintEvent&) { return sidebar.model().rowCount() > 0; });
    const bool delivered = runUntil([&] { return !workspace->scanning(); }, patience);
    const double full = double(opening.nsecsElapsed()) / 1e6;
    runFor(300);  // the released stand-in tree, the observer's first walk
    const double openStall = probe.stop();
    const double topLevel = topLevelPaint.painted() < 0 ? -1 : attached + topLevelPaint.painted();
    const QString status = sidebar.status();

    BackgroundRelease::wait();
    malloc_trim(0);
    const double residentAdded = residentMiB() - residentBefore;
    const double proportionalAdded = proportionalMiB() - proportionalBefore;
    const double heapAdded = heapMiB() - heapBefore;

    // A file made by another program at the top of the folder, where its row is in view, and the rescan it causes.
    const QString madeName = "0 made elsewhere.md";  // the first file of the top level, below its folders
    const std::string madePath = QFile::encodeName(tree + '/' + madeName).toStdString();
    QFile::remove(tree + '/' + madeName);
    runFor(500);
    runUntil([&] { return !workspace->scanning(); }, patience);
    probe.start();
    const int generationAtChange = workspace->generation();
    const OutlinePaint madePaint(sidebar, [&](const QPaintEvent& event) {
        const QModelIndex row = sidebar.model().indexOf(madePath);
        return row.isValid() && event.rect().intersects(sidebar.outline().visualRect(row));
    });
    QElapsedTimer appearing;
    appearing.start();
    QFile(tree + '/' + madeName).open(QIODevice::WriteOnly);
    double noticed = -1;
    const bool appeared = runUntil(
        [&] {
            if (noticed < 0 && workspace->generation() != generationAtChange)
                noticed = double(appearing.nsecsElapsed()) / 1e6;
            return madePaint.painted() >= 0;
        },
        10000);
    const double appear = madePaint.painted();
    runUntil([&] { return !workspace->scanning(); }, patience);
    runFor(200);
    const double rescanStall = probe.stop();
    QFile::remove(tree + '/' + madeName);
    QDir().mkpath(scratch);
    runFor(500);  // the rescans of the file removed and the new folder
    runUntil([&] { return !workspace->scanning(); }, patience);

    // A burst of 10,000 files within 2 s.
    runFor(500);
    const int generationBefore = workspace->generation();
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 10000; ++i) {
        std::ofstream(QString(scratch + "/burst-%1.md").arg(i).toStdString());
        if (i % 500 == 499) {
            const qint64 due = (i + 1) / 5;  // 5 files a millisecond: 2 s for all
            while (burst.elapsed() < due) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    }
    const qint64 burstTime = burst.elapsed();
    runFor(1500);
    runUntil([&] { return !workspace->scanning(); }, patience);
    const int rescans = workspace->generation() - generationBefore;

    // Closing the folder's window, which frees the workspace and its tree.
    probe.start();
    QElapsedTimer closing;
    closing.start();
    controller.closeAll();
    workspace.reset();
    runFor(300);
    const double closeStall = probe.stop();
    BackgroundRelease::wait();
    QDir(scratch).removeRecursively();

    std::printf("\nin-process, offscreen: lower bounds of what a person sees (bench/folder_on_screen.sh: on screen)\n");
    std::printf("scan of the whole tree delivered: %s\n", delivered ? qPrintable(status) : "NOT DELIVERED");
    std::printf("top level painted     %7.1f ms   budget 100 ms              %s\n", topLevel,
                verdict(topLevel >= 0 && topLevel <= 100));
    std::printf("full scan delivered   %7.1f ms   find | sort %.1f ms: %.2fx, budget 1.5x   %s\n", full, peer,
                full / peer, verdict(full <= 1.5 * peer));
    std::printf("longest UI stall      %7.1f ms opening, %.1f ms rescanning, %.1f ms closing; budget 16 ms   %s\n",
                openStall, rescanStall, closeStall, verdict(std::max({openStall, rescanStall, closeStall}) <= 16));
    std::printf("new file painted after %6.1f ms   (rescan started after %.1f ms) budget 600 ms   %s\n", appear,
                noticed, verdict(appeared && appear <= 600));
    std::printf("workspace adds        %7.1f MiB PSS (%.1f MiB resident, %.1f MiB of heap); budget 64 MiB   %s\n",
                proportionalAdded, residentAdded, heapAdded, verdict(proportionalAdded <= 64));
    std::printf("10,000 files in %lld ms: %d rescans; budget 2   %s\n", static_cast<long long>(burstTime), rescans,
                verdict(rescans <= 2));
    return 0;
}
