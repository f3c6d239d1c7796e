#include "document/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <optional>
#include <utility>

#include "document/FileReader.h"
#include "document/SideFiles.h"

using SideFiles::Descriptor;
using SideFiles::SideFile;

namespace {

constexpr int maximumLinks = 40;  // as the kernel follows them

Result<FileIdentity> failure(int code) { return Result<FileIdentity>::failure(FileReader::systemError(code)); }

// The file `path` names once its symbolic links are followed; the target of the last link need not exist.
std::optional<QByteArray> followLinks(QByteArray path, int* error) {
    for (int hop = 0; hop < maximumLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0) {
            if (errno == ENOENT) return path;
            *error = errno;
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode)) return path;
        QByteArray target(status.st_size > 0 ? status.st_size + 1 : 4096, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0) {
            *error = errno;
            return std::nullopt;
        }
        target.truncate(length);
        path = target.startsWith('/') ? target : SideFiles::folderOf(path) + '/' + target;
    }
    *error = ELOOP;
    return std::nullopt;
}

// Gives the new file `fd` the owner, group, permissions and extended attributes (access control lists among them)
// of `original`; false when it could not carry every one.
bool carryOver(const QByteArray& original, const struct stat& status, int fd) {
    // The owner first: changing it clears the set-user-ID and set-group-ID bits, which the mode then restores.
    if (::fchown(fd, status.st_uid, status.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0)
        return false;
    struct stat made {};
    if (::fstat(fd, &made) != 0 || made.st_uid != status.st_uid || made.st_gid != status.st_gid) return false;
    if (::fchmod(fd, status.st_mode & 07777) != 0) return false;
    const ssize_t listed = ::listxattr(original.constData(), nullptr, 0);
    if (listed < 0) return errno == ENOTSUP;
    QByteArray names(listed, Qt::Uninitialized);
    const ssize_t length = ::listxattr(original.constData(), names.data(), static_cast<size_t>(names.size()));
    if (length < 0) return false;
    names.truncate(length);
    // The access control list comes last: it sets the group bits of the mode again, as the original has them.
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty()) continue;
        const ssize_t size = ::getxattr(original.constData(), name.constData(), nullptr, 0);
        if (size < 0) return false;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::getxattr(original.constData(), name.constData(), value.data(), static_cast<size_t>(size));
        if (got < 0 || ::fsetxattr(fd, name.constData(), value.constData(), static_cast<size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

// Writes `bytes` to a new file beside `target` and renames it over `target`. With an `original` the new file first
// takes its owner and attributes; none when it could not, or when the folder takes no new file (the caller then writes
// in place).
std::optional<Result<FileIdentity>> replace(const QByteArray& target, QByteArrayView bytes, const struct stat* original,
                                            mode_t mode) {
    int error = 0;
    std::optional<SideFile> made = SideFiles::createBeside(target, "tmp", original ? 0600 : mode, &error);
    if (!made && original) return std::nullopt;
    if (!made) return failure(error);
    if (const Result<void> written = FileWriter::writeAll(made->fd.get(), bytes); !written)
        return Result<FileIdentity>::failure(written.error());
    if (original && !carryOver(target, *original, made->fd.get())) return std::nullopt;
    // On the disk before it takes the old file's place: a power cut must not leave an empty file under the name.
    struct stat status {};
    if (::fsync(made->fd.get()) != 0 || ::fstat(made->fd.get(), &status) != 0) return failure(errno);
    if (::rename(made->path.constData(), target.constData()) != 0) return failure(errno);
    made->keep = true;
    SideFiles::syncFolder(target);
    return FileIdentity::of(status);
}

}  // namespace

Result<FileIdentity> FileWriter::write(const QString& path, QByteArrayView bytes, const QString& recordFolder,
                                       std::optional<InPlaceWrite::PutBack>* putBack) {
    int error = 0;
    const std::optional<QByteArray> target = followLinks(QFile::encodeName(path), &error);
    if (!target) return failure(error);
    struct stat status {};
    if (::stat(target->constData(), &status) != 0) {
        if (errno != ENOENT) return failure(errno);
        return *replace(*target, bytes, nullptr, 0666);
    }
    if (!S_ISREG(status.st_mode)) return Result<FileIdentity>::failure(FileReader::notAFile(status.st_mode));
    if (status.st_nlink == 1) {
        if (std::optional<Result<FileIdentity>> replaced = replace(*target, bytes, &status, 0))
            return std::move(*replaced);
    }
    return InPlaceWrite::write(*target, bytes, recordFolder, putBack);
}

Result<void> FileWriter::writePrivate(const QString& path, QByteArrayView bytes) {
    const Result<FileIdentity> written = *replace(QFile::encodeName(path), bytes, nullptr, 0600);
    return written ? Result<void>() : Result<void>::failure(written.error());
}

Result<void> FileWriter::writeAll(int fd, QByteArrayView bytes, off_t offset) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const size_t wanted = static_cast<size_t>(bytes.size() - done);
        const ssize_t written = offset < 0 ? ::write(fd, bytes.data() + done, wanted)
                                           : ::pwrite(fd, bytes.data() + done, wanted, offset + done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Result<void>::failure(FileReader::systemError(errno));
        // A write that makes no progress would never end; the system reports a full disk this way at times.
        if (written == 0) return Result<void>::failure(FileReader::systemError(ENOSPC));
        done += written;
    }
    return {};
}

void FileWriter::ignoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}
