#include "document/JournalWriter.h"

#include <algorithm>

#include "document/JournalFolder.h"

JournalWriter::JournalWriter(std::unique_ptr<JournalFolder> folder)
    : folder_(std::move(folder)), thread_([this] { run(); }) {}

JournalWriter::~JournalWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    folder_->close();
}

void JournalWriter::write(const QString& id, JournalEntry entry) {
    {
        const std::lock_guard lock(mutex_);
        const auto waiting =
            std::find_if(tasks_.begin(), tasks_.end(), [&](const Task& task) { return task.id == id; });
        if (waiting != tasks_.end())
            waiting->entry = std::move(entry);
        else
            tasks_.push_back({id, std::move(entry)});
    }
    wake_.notify_one();
}

void JournalWriter::remove(const QString& id) {
    std::unique_lock lock(mutex_);
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [&](const Task& task) { return task.id == id; }),
                 tasks_.end());
    idle_.wait(lock, [&] { return !busy_ || busyId_ != id; });
    // Under the lock: the writer cannot begin this entry again meanwhile.
    folder_->remove(id);
}

void JournalWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void JournalWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, with nothing left to do
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        busyId_ = task.id;
        lock.unlock();
        const Result<void> written = folder_->write(task.id, task.entry);
        task.entry = {};  // the text goes now, so that the document can reuse its snapshot's storage
        // Before the writer is idle: whoever flushed it finds the outcome queued already.
        Q_EMIT this->written(task.id, written.error());
        lock.lock();
        if (!written && !warned_)
            qWarning("quillory: unsaved edits cannot be kept for recovery: %s", qPrintable(written.error()));
        warned_ = !written;
        busy_ = false;
        busyId_.clear();
        idle_.notify_all();
    }
}
