#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "document/FileIdentity.h"
#include "shell/Result.h"

// Writes into a file itself, so that every hard link to it sees the new text and its owner and attributes stay
// whatever they are. A failure leaves the file as it was, and a kill or a power cut at any moment leaves it whole
// once the program starts again, byte for byte the old text or the new:
//
//   1. a record of the save goes into the record folder, beside the recovery journal (SaveRecord, phase copying);
//   2. a complete copy of the old text is made beside the file (or beside the record, when the file's folder takes no
//      new file) and put on disk (phase writing);
//   3. the new text goes into the file and on disk (phase written);
//   4. the copy goes, then the record.
//
// A failure in step 3 puts the old text back with its times. After a kill, the next start finishes a save that
// reached phase written and undoes one that did not (finishInterrupted).
namespace InPlaceWrite {

// A failed save put the old text back: the file's version before the save and now. They differ when its modification
// time could not be set back (a file of another user's).
struct PutBack {
    FileIdentity before;
    FileIdentity after;
};

// Writes `bytes` into the regular file `target` (its links followed), with the records in `recordFolder` (none: the
// save is refused); the identity of the file written, or why nothing was written.
Result<FileIdentity> write(const QByteArray& target, QByteArrayView bytes, const QString& recordFolder,
                           std::optional<PutBack>* putBack);

// Finishes or undoes every save recorded in `folder` by an instance that ended in the middle of it, and removes its
// copy and record. A record it cannot act on safely (unreadable, or its file replaced since) changes no file and is
// left where it is, its copy too.
void finishInterrupted(const QString& folder);

}  // namespace InPlaceWrite
