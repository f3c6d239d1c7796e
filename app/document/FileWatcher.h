#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>

// Tells open documents that their files may have changed on disk. One system watch for all of them: each file is
// watched together with its folder, so that a file replaced atomically by another program (a new inode under the
// old name) or deleted, moved away and brought back is noticed too, and its watch is set up again. Notices come a
// short while after the last event of a burst, once per document; the document then compares its file's identity.
class FileWatcher final : public QObject {
    Q_OBJECT

public:
    explicit FileWatcher(QObject* parent = nullptr);

    // The quiet time after an event before the documents hear of it.
    void setDelay(int milliseconds) { timer_.setInterval(milliseconds); }

    // Calls `changed` whenever the file `path` names, or the folder entry that names it, may have changed. A key
    // watches one path; watching again replaces it.
    void watch(const void* key, const QString& path, std::function<void()> changed);
    void unwatch(const void* key);

private:
    struct Watch {
        QString path;
        QStringList folders;  // the file's folder, and its target's when the file is a symbolic link
        std::function<void()> changed;
    };

    void arm(const Watch& watch);
    void noticed(const QString& path);
    void deliver();
    bool isWatched(const QString& path) const;

    QFileSystemWatcher system_;
    QTimer timer_;
    std::map<const void*, Watch> watches_;
    QSet<const void*> due_;
};
