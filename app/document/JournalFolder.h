#pragma once

#include <QString>
#include <vector>

#include "document/JournalEntry.h"
#include "shell/Result.h"

// The recovery journal on disk, private to its user (folders 0700, files 0600):
//
//     recovery/<session>.lock         held by the running instance that journals into <session>/
//     recovery/<session>/<id>.journal one document's unsaved edits, replaced atomically on every write
//     recovery/<session>/<id>.save    the record of a save in place under way (InPlaceWrite), <id>.backup its copy
//     recovery/kept/                   entries that could not be read, kept aside for a person to look at
//
// The lock is the system's own file lock (flock), which ends with its process however the process ends: a session
// whose lock is free belongs to an instance that ended without cleaning up (a crash, a kill, a power cut), and the
// next instance takes its entries over. Two running instances never share a session, nor take over each other's.
class JournalFolder {
public:
    // $XDG_STATE_HOME/quillory/recovery, or ~/.local/state/quillory/recovery.
    static QString standardLocation();

    explicit JournalFolder(const QString& root);
    ~JournalFolder();
    JournalFolder(const JournalFolder&) = delete;
    JournalFolder& operator=(const JournalFolder&) = delete;

    // Makes the folders and takes a new session's lock; why journalling cannot work here when it cannot. A folder
    // that was not opened says so to every write.
    Result<void> open();
    QString root() const { return root_; }
    // Empty until the folder is open.
    QString sessionPath() const;

    struct Recovered {
        QString id;  // the entry's id in this session now
        JournalEntry entry;
    };
    // The entries of every session that ended without cleaning up, moved into this session; entries that cannot be
    // read go to kept/ and the old sessions are removed. The newest readable version of each entry wins. The saves in
    // place such a session left unfinished are finished or undone first, so that the files are whole.
    std::vector<Recovered> recover();

    // One document's entry, written atomically (any thread, one at a time).
    Result<void> write(const QString& id, const JournalEntry& entry);
    void remove(const QString& id);
    // Ends the session: its lock is released and its folder removed when no entry is left in it.
    void close();

private:
    Result<void> lockSession();
    QString entryPath(const QString& id) const;
    bool ensureFolder(const QString& path) const;
    void keepAside(const QString& path, const QString& session);

    QString root_;
    QString session_;
    QString openFailure_;
    int lock_ = -1;  // the descriptor that holds this session's lock
};
