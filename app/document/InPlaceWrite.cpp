#include "document/InPlaceWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cerrno>

#include "document/FileReader.h"
#include "document/FileWriter.h"
#include "document/SaveRecord.h"
#include "document/SideFiles.h"
#include "shell/Localization.h"

using SideFiles::Descriptor;
using SideFiles::SideFile;

namespace {

constexpr qint64 largestRecord = 64 * 1024;
const QString recordSuffix = QStringLiteral(".save");
const QString backupSuffix = QStringLiteral(".backup");  // of a copy kept beside its record

QString systemError(int code) { return FileReader::systemError(code); }

qint64 nanoseconds(const timespec& time) { return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }
timespec timeOf(qint64 nanoseconds) { return {nanoseconds / 1'000'000'000, nanoseconds % 1'000'000'000}; }

QString noRecord(const QString& reason) {
    return Localization::text(
               "The file has to be written in place, and Quillory cannot keep a record to finish or undo the save "
               "after a crash: %1")
        .arg(reason);
}

// Copies what `from` holds, from its start, over `to` from its start.
Result<void> copyContents(int from, int to) {
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t read = ::pread(from, buffer.data(), static_cast<size_t>(buffer.size()), offset);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return Result<void>::failure(systemError(errno));
        if (read == 0) return {};
        if (Result<void> written = FileWriter::writeAll(to, QByteArrayView(buffer.constData(), read), offset); !written)
            return written;
        offset += read;
    }
}

// Puts the old text the copy `backup` holds back into `file`, with its times when they can be set; false when the copy
// is not the whole old text or cannot be put back.
bool putBack(int file, const SaveRecord& record) {
    const Descriptor saved(::open(record.backup.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    if (saved.get() < 0 || ::fstat(saved.get(), &status) != 0 || status.st_size != record.size) return false;
    if (!copyContents(saved.get(), file) || ::ftruncate(file, record.size) != 0) return false;
    // Only the owner may set the times; another user's file keeps the time of this write.
    const timespec times[2] = {timeOf(record.accessedNanoseconds), timeOf(record.modifiedNanoseconds)};
    ::futimens(file, times);
    return ::fsync(file) == 0;
}

// Writes the new text and puts it on disk.
Result<void> writeNew(int file, QByteArrayView bytes) {
    if (Result<void> written = FileWriter::writeAll(file, bytes, 0); !written) return written;
    if (::ftruncate(file, bytes.size()) != 0 || ::fsync(file) != 0) return Result<void>::failure(systemError(errno));
    return {};
}

// Makes the interrupted save of `record` whole: the file of a save that reached phase written keeps the new text, one
// before it gets the old text back; then the copy goes. `ownBackup` is the name a copy beside the record would have.
Result<void> finish(const SaveRecord& record, const QByteArray& ownBackup) {
    const QString backup = QFile::decodeName(record.backup);
    // Whatever the record says, it may only ever remove or read back a copy that a save makes.
    if (record.backup != ownBackup && !SideFiles::isBeside(record.backup, record.target, "backup"))
        return Result<void>::failure(QStringLiteral("it names “%1”, which is no copy of a save").arg(backup));
    if (record.phase == SaveRecord::Phase::writing) {
        const Descriptor file(::open(record.target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            static_cast<quint64>(status.st_dev) != record.device || static_cast<quint64>(status.st_ino) != record.inode)
            return Result<void>::failure(QStringLiteral("the file is not the one it was saving any more; the old text "
                                                        "is kept in “%1”")
                                             .arg(backup));
        if (!putBack(file.get(), record))
            return Result<void>::failure(
                QStringLiteral("the old text could not be put back; it is kept in “%1”").arg(backup));
    }
    ::unlink(record.backup.constData());
    SideFiles::syncFolder(record.backup);
    return {};
}

}  // namespace

namespace InPlaceWrite {

Result<FileIdentity> write(const QByteArray& target, QByteArrayView bytes, const QString& recordFolder,
                           std::optional<PutBack>* putBackAs) {
    const auto failure = [](int code) { return Result<FileIdentity>::failure(systemError(code)); };
    const Descriptor old(::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (old.get() < 0) return failure(errno);
    const Descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return failure(errno);
    struct stat before {};
    if (::fstat(old.get(), &before) != 0) return failure(errno);
    if (recordFolder.isEmpty())
        return Result<FileIdentity>::failure(noRecord(Localization::text("the recovery folder cannot be used")));
    if (::mkdir(QFile::encodeName(recordFolder).constData(), 0700) != 0 && errno != EEXIST)
        return Result<FileIdentity>::failure(noRecord(systemError(errno)));

    const QString named = recordFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString recordPath = named + recordSuffix;
    SaveRecord record{SaveRecord::Phase::copying,
                      target,
                      static_cast<quint64>(before.st_dev),
                      static_cast<quint64>(before.st_ino),
                      SideFiles::nameBeside(target, "backup"),
                      before.st_size,
                      nanoseconds(before.st_atim),
                      nanoseconds(before.st_mtim)};
    const auto note = [&](SaveRecord::Phase phase) {
        record.phase = phase;
        return FileWriter::writePrivate(recordPath, record.encode());
    };
    // Declared before the copy, so that the copy goes first: a record never names a copy that is gone while the file
    // may still need it.
    const SideFile noted(Descriptor(), QFile::encodeName(recordPath));
    if (const Result<void> written = note(SaveRecord::Phase::copying); !written)
        return Result<FileIdentity>::failure(noRecord(written.error()));
    int error = 0;
    std::optional<SideFile> backup = SideFiles::create(record.backup, 0600, &error);
    if (!backup) {
        // The file's folder takes no new file (the user may write the file, not the folder): the copy goes beside the
        // record, where the next start finds it just as well.
        record.backup = QFile::encodeName(named + backupSuffix);
        if (const Result<void> written = note(SaveRecord::Phase::copying); !written)
            return Result<FileIdentity>::failure(noRecord(written.error()));
        std::optional<SideFile> besideRecord = SideFiles::create(record.backup, 0600, &error);
        if (!besideRecord) return failure(error);
        backup.emplace(std::move(*besideRecord));
    }
    if (const Result<void> copied = copyContents(old.get(), backup->fd.get()); !copied)
        return Result<FileIdentity>::failure(copied.error());
    if (::fsync(backup->fd.get()) != 0) return failure(errno);
    SideFiles::syncFolder(record.backup);
    if (const Result<void> written = note(SaveRecord::Phase::writing); !written)
        return Result<FileIdentity>::failure(noRecord(written.error()));

    if (const Result<void> written = writeNew(file.get(), bytes); !written) {
        if (!putBack(file.get(), record)) {
            backup->keep = true;
            return Result<FileIdentity>::failure(
                written.error() + QLatin1Char('\n') +
                Localization::text("The old text is kept in “%1”.").arg(QFile::decodeName(record.backup)));
        }
        struct stat after {};
        if (putBackAs && ::fstat(file.get(), &after) == 0)
            *putBackAs = PutBack{FileIdentity::of(before), FileIdentity::of(after)};
        return Result<FileIdentity>::failure(written.error());
    }
    // The text is whole on disk: should this note not be made, a kill from here on only undoes a complete save.
    (void)note(SaveRecord::Phase::written);
    struct stat after {};
    if (::fstat(file.get(), &after) != 0) return failure(errno);
    return FileIdentity::of(after);
}

void finishInterrupted(const QString& folder) {
    const QDir records(folder);
    for (const QFileInfo& info : records.entryInfoList({QLatin1Char('*') + recordSuffix}, QDir::Files)) {
        std::optional<SaveRecord> record;
        QFile file(info.filePath());
        if (info.size() <= largestRecord && file.open(QIODevice::ReadOnly)) record = SaveRecord::decode(file.readAll());
        const QByteArray ownBackup = QFile::encodeName(records.filePath(info.completeBaseName() + backupSuffix));
        const Result<void> finished =
            record ? finish(*record, ownBackup) : Result<void>::failure(QStringLiteral("the record cannot be read"));
        if (finished)
            QFile::remove(info.filePath());
        else
            qWarning("quillory: a save in place left unfinished by a crash was left alone (%s): %s",
                     qPrintable(info.filePath()), qPrintable(finished.error()));
    }
}

}  // namespace InPlaceWrite
