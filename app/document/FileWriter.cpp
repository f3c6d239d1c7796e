#include "document/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <optional>
#include <utility>

#include "document/FileReader.h"
#include "shell/Localization.h"

namespace {

constexpr int maximumLinks = 40;  // as the kernel follows them

Result<FileIdentity> failure(int code) { return Result<FileIdentity>::failure(FileReader::systemError(code)); }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

// A file made beside the one being saved, removed again unless kept.
struct SideFile {
    Descriptor fd;
    QByteArray path;
    bool keep = false;
    SideFile(Descriptor file, QByteArray name) : fd(std::move(file)), path(std::move(name)) {}
    SideFile(SideFile&&) = default;
    ~SideFile() {
        if (!keep && !path.isEmpty()) ::unlink(path.constData());
    }
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// A new file beside `path`, hidden and named after it: ".notes.md.<kind>-x7f3k2".
std::optional<SideFile> createBeside(const QByteArray& path, const char* kind, mode_t mode, int* error) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = folderOf(path) + "/." + nameOf(path) + '.' + kind + '-';
        for (int index = 0; index < 8; ++index) name += letters[QRandomGenerator::global()->bounded(36)];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) return SideFile(Descriptor(fd), name);
        if (errno != EEXIST) {
            *error = errno;
            return std::nullopt;
        }
    }
    *error = EEXIST;
    return std::nullopt;
}

void syncFolder(const QByteArray& path) {
    const Descriptor folder(::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
}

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
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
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
// takes its owner and attributes; none when it could not (the caller then writes in place).
std::optional<Result<FileIdentity>> replace(const QByteArray& target, QByteArrayView bytes, const struct stat* original,
                                            mode_t mode) {
    int error = 0;
    std::optional<SideFile> made = createBeside(target, "tmp", original ? 0600 : mode, &error);
    if (!made) return failure(error);
    if (const Result<void> written = FileWriter::writeAll(made->fd.get(), bytes); !written)
        return Result<FileIdentity>::failure(written.error());
    if (original && !carryOver(target, *original, made->fd.get())) return std::nullopt;
    // On the disk before it takes the old file's place: a power cut must not leave an empty file under the name.
    struct stat status {};
    if (::fsync(made->fd.get()) != 0 || ::fstat(made->fd.get(), &status) != 0) return failure(errno);
    if (::rename(made->path.constData(), target.constData()) != 0) return failure(errno);
    made->keep = true;
    syncFolder(target);
    return FileIdentity::of(status);
}

// Copies what `from` holds, from its start, over `to` from its start.
Result<void> copyContents(int from, int to) {
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t read = ::pread(from, buffer.data(), static_cast<size_t>(buffer.size()), offset);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return Result<void>::failure(FileReader::systemError(errno));
        if (read == 0) return {};
        if (Result<void> written = FileWriter::writeAll(to, QByteArrayView(buffer.constData(), read), offset); !written)
            return written;
        offset += read;
    }
}

// Writes `bytes` into `target` itself, so that every hard link to it sees them; a complete copy of the old text waits
// beside it until the new one is on disk, and is put back when writing fails.
Result<FileIdentity> writeInPlace(const QByteArray& target, QByteArrayView bytes) {
    const Descriptor old(::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (old.get() < 0) return failure(errno);
    const Descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return failure(errno);
    struct stat before {};
    if (::fstat(old.get(), &before) != 0) return failure(errno);
    int error = 0;
    std::optional<SideFile> backup = createBeside(target, "backup", 0600, &error);
    if (!backup) return failure(error);
    if (const Result<void> copied = copyContents(old.get(), backup->fd.get()); !copied)
        return Result<FileIdentity>::failure(copied.error());
    if (::fsync(backup->fd.get()) != 0) return failure(errno);

    const auto writeNew = [&]() -> Result<void> {
        if (Result<void> written = FileWriter::writeAll(file.get(), bytes, 0); !written) return written;
        if (::ftruncate(file.get(), bytes.size()) != 0 || ::fsync(file.get()) != 0)
            return Result<void>::failure(FileReader::systemError(errno));
        return {};
    };
    if (const Result<void> written = writeNew(); !written) {
        const Descriptor saved(::open(backup->path.constData(), O_RDONLY | O_CLOEXEC));
        const bool restored = saved.get() >= 0 && copyContents(saved.get(), file.get()) &&
                              ::ftruncate(file.get(), before.st_size) == 0 && ::fsync(file.get()) == 0;
        if (restored) return Result<FileIdentity>::failure(written.error());
        backup->keep = true;
        return Result<FileIdentity>::failure(
            written.error() + QLatin1Char('\n') +
            Localization::text("The old text is kept in “%1”.").arg(QFile::decodeName(backup->path)));
    }
    struct stat after {};
    if (::fstat(file.get(), &after) != 0) return failure(errno);
    return FileIdentity::of(after);
}

}  // namespace

Result<FileIdentity> FileWriter::write(const QString& path, QByteArrayView bytes) {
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
    return writeInPlace(*target, bytes);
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
