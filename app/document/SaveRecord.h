#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// What a save in place notes beside the recovery journal before each of its steps, so that the next start can finish
// or undo it when the program ends in the middle (a crash, a kill, a power cut). Stored as a line naming the format, a
// line of JSON and the JSON's checksum, so that a record cut short or damaged is never acted on.
struct SaveRecord {
    enum class Phase {
        copying,  // the backup copy is being made: the file itself is untouched
        writing,  // the backup is complete and on disk; the file may hold part of the new text
        written,  // the new text is complete and on disk; only the tidying up is left
    };

    Phase phase = Phase::copying;
    QByteArray target;  // the file written, its symbolic links followed
    quint64 device = 0;
    quint64 inode = 0;  // the file itself: a file put under its name since is none of this save's business
    QByteArray backup;  // the copy of the old text
    qint64 size = 0;    // the old text's length
    qint64 accessedNanoseconds = 0;
    qint64 modifiedNanoseconds = 0;  // the old text's times, set again when it is put back

    QByteArray encode() const;
    // None when `bytes` are not a whole record.
    static std::optional<SaveRecord> decode(const QByteArray& bytes);
};
