/*
 * Runs a read on a detached thread and brings its result back to the UI thread as a queued call.
 * The object and the thread co-own a Shared block, so the thread can finish after the object is
 * gone. A started read is counted until deliver() or the destructor, whichever comes first, clears
 * the owner and uncounts it.
 */
#include "document/BackgroundRead.h"

#include <QProgressDialog>
#include <QWidget>
#include <mutex>
#include <thread>

#include "shell/Localization.h"

namespace {
int& runningCount() {
    static int count = 0;  // UI thread only
    return count;
}
}  // namespace

// What the reading thread shares with the object: the object may be gone before the thread ends (a hung network
// disk), so the thread only posts its result while the object is there, under the lock the destructor takes.
struct BackgroundRead::Shared {
    ReadProgress progress;
    std::mutex mutex;
    BackgroundRead* owner = nullptr;
};

BackgroundRead::BackgroundRead(const QString& path, QString label, QWidget* progressParent, int progressDelay,
                               QObject* parent)
    : BackgroundRead([path](ReadProgress* progress) { return FileReader::read(path, progress); }, std::move(label),
                     progressParent, progressDelay, parent) {}

BackgroundRead::BackgroundRead(Read read, QString label, QWidget* progressParent, int progressDelay, QObject* parent)
    : QObject(parent),
      read_(std::move(read)),
      label_(std::move(label)),
      progressParent_(progressParent),
      shared_(std::make_shared<Shared>()) {
    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(progressDelay);
    connect(&progressDelay_, &QTimer::timeout, this, &BackgroundRead::showProgress);
    progressUpdates_.setInterval(100);
    connect(&progressUpdates_, &QTimer::timeout, this, &BackgroundRead::updateProgress);
}

BackgroundRead::~BackgroundRead() {
    {
        const std::lock_guard lock(shared_->mutex);
        // The owner is set only between start() and deliver(), so a read that never started or was
        // already delivered is not uncounted here. A result posted but not yet delivered is: Qt
        // drops queued calls to a destroyed object.
        if (shared_->owner) --runningCount();
        shared_->owner = nullptr;
    }
    shared_->progress.cancelled = true;
    delete progress_;
}

int BackgroundRead::running() { return runningCount(); }

void BackgroundRead::start(Done done) {
    done_ = std::move(done);
    // Set before the thread exists, so no lock is needed. Call start() once per object: there is
    // one owner slot and one count to give back.
    shared_->owner = this;
    ++runningCount();
    progressDelay_.start();
    // The thread gets its own copies of the shared block and the read function, and touches
    // nothing of the object while reading.
    std::thread([shared = shared_, read = read_] {
        const Result<FileContents> result = read(&shared->progress);
        // Held across the post, so the destructor cannot finish between the owner check and the
        // queued call.
        const std::lock_guard lock(shared->mutex);
        if (BackgroundRead* owner = shared->owner)
            QMetaObject::invokeMethod(
                owner, [owner, result] { owner->deliver(result); }, Qt::QueuedConnection);
    }).detach();
}

void BackgroundRead::cancel() {
    shared_->progress.cancelled = true;
    // Not deleted at once: cancel() also runs from the progress dialog's own signal, and the
    // destructor deletes that dialog. A result that arrives in between is dropped by deliver().
    deleteLater();
}

void BackgroundRead::deliver(const Result<FileContents>& result) {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->owner = nullptr;
        --runningCount();
    }
    progressDelay_.stop();
    progressUpdates_.stop();
    delete std::exchange(progress_, nullptr);
    if (!shared_->progress.cancelled && done_) done_(result);
    deleteLater();
}

void BackgroundRead::showProgress() {
    progress_ = new QProgressDialog(label_, Localization::text("Cancel"), 0, 1000, progressParent_);
    // A non-modal dialog leaves the other windows usable, and its setValue() does not process
    // events in the middle of an update.
    progress_->setWindowModality(Qt::NonModal);
    progress_->setMinimumDuration(0);
    // Reaching 1000 must not close or reset the dialog: the last byte may be read before the
    // result arrives.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this, &BackgroundRead::cancel);
    updateProgress();
    progress_->show();
    progressUpdates_.start();
}

void BackgroundRead::updateProgress() {
    if (!progress_) return;
    // Progress is in thousandths: 3 MB of 12 MB gives 250. The cap keeps a file that grew during
    // the read at 1000.
    const qint64 total = shared_->progress.total.load();
    const qint64 done = shared_->progress.done.load();
    // A file of unknown size shows a busy bar.
    if (total <= 0)
        progress_->setMaximum(0);
    else
        progress_->setValue(static_cast<int>(std::min<qint64>(done * 1000 / total, 1000)));
}
