#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QString>

// Where the single-instance socket may live: a folder that only its user can enter. Whoever can create the
// socket receives the paths later launches open, so a folder that anyone else could have made or can write
// into is refused.
namespace SingleInstanceFolder {

enum class Verdict { Private, Absent, SymbolicLink, NotAFolder, OwnedByAnotherUser, OpenToOthers };

// Judges what lstat said about the folder.
Verdict judge(const struct stat& status, uid_t user);
Verdict inspect(const QString& path, uid_t user);
// Why a folder was refused, for a message: "is a symbolic link".
QString describe(Verdict verdict);

// The runtime folder when it is private; otherwise `temporaryRoot`/quillory-<uid>, made with mode 0700 when
// missing and checked again after. Empty when neither is private.
QString locate(const QString& runtimeFolder, const QString& temporaryRoot, uid_t user);

}  // namespace SingleInstanceFolder
