#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "document/JournalEntry.h"

class JournalFolder;

// Writes journal entries on a thread of its own, so that typing never waits for the disk. Work for one document is
// done in the order it was asked for; a newer entry for a document replaces one still waiting. A folder that cannot be
// written (missing, read-only, full) is reported once in the log, and editing goes on; the outcome of every write is
// reported to the documents (`written`).
class JournalWriter final : public QObject {
    Q_OBJECT

public:
    explicit JournalWriter(std::unique_ptr<JournalFolder> folder);
    // Finishes the work asked for, then closes the session.
    ~JournalWriter() override;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    JournalFolder& folder() const { return *folder_; }

    void write(const QString& id, JournalEntry entry);
    // Removes the entry now, once a write of it under way has ended, and drops the writes of it still waiting: a
    // document just saved must not come back from an older entry.
    void remove(const QString& id);
    // Waits until everything asked for so far is done.
    void flush();

Q_SIGNALS:
    // From the writer's thread: the entry `id` was written, or why not (`error`, empty when it was).
    void written(const QString& id, const QString& error);

private:
    struct Task {
        QString id;
        JournalEntry entry;
    };

    void run();

    std::unique_ptr<JournalFolder> folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool busy_ = false;
    QString busyId_;
    bool stopping_ = false;
    bool warned_ = false;
    std::thread thread_;
};
