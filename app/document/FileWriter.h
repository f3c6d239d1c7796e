#pragma once

#include <sys/types.h>

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "document/FileIdentity.h"
#include "document/InPlaceWrite.h"
#include "shell/Result.h"

// Saves a document so that its file stays what it was: the same owner, group, permissions, extended attributes and
// access control lists; the other names of a file with several hard links see the new text; a symbolic link stays a
// link and its target is written. A failure at any point leaves the old file as it was.
//
// Most files are replaced atomically: the text goes to a new file beside the old one, which takes over the old one's
// owner, permissions and attributes and then takes its place. A file with several hard links, one whose owner or
// attributes the new file could not carry, or one in a folder that takes no new file is written in place
// (InPlaceWrite), which a kill or a power cut cannot leave half written either.
class FileWriter {
public:
    // Writes `bytes` as the file `path` names, keeping the records of a save in place in `recordFolder`; the identity
    // of the file written, or why nothing was written. A failed save in place that had to put the old text back says
    // so in `putBack`.
    static Result<FileIdentity> write(const QString& path, QByteArrayView bytes, const QString& recordFolder,
                                      std::optional<InPlaceWrite::PutBack>* putBack = nullptr);
    // A file of the program's own, replaced atomically, readable by its user only (mode 0600).
    static Result<void> writePrivate(const QString& path, QByteArrayView bytes);

    // Writes every byte to `fd`, or says why not: a short write (a full disk, a file size limit) reports its cause.
    static Result<void> writeAll(int fd, QByteArrayView bytes, off_t offset = -1);

    // A process over its file size limit gets SIGXFSZ, which would end it with every unsaved edit: ignored, the
    // write fails with its error instead.
    static void ignoreFileSizeSignal();
};
