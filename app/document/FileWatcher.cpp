/*
 * Turns system events on files and folders into one delayed callback per key. An event marks the
 * keys it concerns as due and restarts the timer; when the timer runs out, each due key still
 * watched is armed again and called.
 */
#include "document/FileWatcher.h"

#include <QFileInfo>

namespace {
constexpr int defaultDelay = 100;
}

FileWatcher::FileWatcher(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(defaultDelay);
    connect(&timer_, &QTimer::timeout, this, &FileWatcher::deliver);
    connect(&system_, &QFileSystemWatcher::fileChanged, this, &FileWatcher::noticed);
    connect(&system_, &QFileSystemWatcher::directoryChanged, this, &FileWatcher::noticed);
}

void FileWatcher::watch(const void* key, const QString& path, std::function<void()> changed) {
    // emplace would not overwrite an existing key, so the old entry goes first.
    unwatch(key);
    const QFileInfo info(path);
    Watch watch{info.absoluteFilePath(), {info.absolutePath()}, std::move(changed)};
    if (info.isSymLink()) {
        const QString target = QFileInfo(info.symLinkTarget()).absolutePath();
        if (!watch.folders.contains(target)) watch.folders.append(target);
    }
    arm(watch);
    watches_.emplace(key, std::move(watch));
}

void FileWatcher::unwatch(const void* key) {
    const auto found = watches_.find(key);
    if (found == watches_.end()) return;
    const Watch old = std::move(found->second);
    watches_.erase(found);
    due_.remove(key);
    QStringList paths = old.folders;
    paths.append(old.path);
    // The entry is already erased, so isWatched sees only the others: of two files in one folder,
    // the first to go leaves the folder watched.
    for (const QString& path : paths)
        if (!isWatched(path)) system_.removePath(path);
}

bool FileWatcher::isWatched(const QString& path) const {
    for (const auto& [key, watch] : watches_)
        if (watch.path == path || watch.folders.contains(path)) return true;
    return false;
}

void FileWatcher::arm(const Watch& watch) {
    // The system drops the watch of a file that was replaced or deleted; the file under the name now is watched anew.
    const QStringList watched = system_.files() + system_.directories();
    for (const QString& folder : watch.folders)
        if (!watched.contains(folder) && QFileInfo(folder).isDir()) system_.addPath(folder);
    if (!watched.contains(watch.path) && QFileInfo::exists(watch.path)) system_.addPath(watch.path);
}

void FileWatcher::noticed(const QString& path) {
    for (const auto& [key, watch] : watches_)
        if (watch.path == path || watch.folders.contains(path)) due_.insert(key);
    // Starting a running timer restarts it: with a delay of 100 ms, events at 0 and 60 are
    // delivered at about 160.
    if (!due_.isEmpty()) timer_.start();
}

void FileWatcher::deliver() {
    // Emptied before the callbacks run, so that keys marked from here on wait for the next round.
    const QSet<const void*> due = std::exchange(due_, {});
    for (const void* key : due) {
        const auto found = watches_.find(key);
        // An earlier callback in this loop may have unwatched this key.
        if (found == watches_.end()) continue;
        arm(found->second);
        // The callback may unwatch or watch again: it gets its own copy.
        const std::function<void()> changed = found->second.changed;
        changed();
    }
}
