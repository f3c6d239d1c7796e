/*
 * Makes hidden, randomly named files beside a file being saved, recognises their names later and
 * syncs the folder they are in. createBeside draws names from nameBeside until create finds one
 * that is free. The SideFile it returns owns both the descriptor and the name, and removes the
 * file unless `keep` is set. isBeside tests for the same prefix, alphabet and length that
 * nameBeside writes, so the two must change together.
 */
#include "document/SideFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

namespace SideFiles {

namespace {
constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int suffixLength = 8;

QByteArray prefix(const QByteArray& path, const char* kind) {
    return folderOf(path) + "/." + nameOf(path) + '.' + kind + '-';
}
}  // namespace

void Descriptor::reset() {
    // The number is cleared as it is closed, so a second reset cannot close a descriptor the
    // system has since given to another file.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

SideFile::~SideFile() {
    // Moving a SideFile leaves the old one's path empty, so handing it over does not remove the
    // file.
    if (!keep && !path.isEmpty()) ::unlink(path.constData());
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

std::optional<SideFile> create(const QByteArray& name, mode_t mode, int* error) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) return SideFile(Descriptor(fd), name);
    *error = errno;
    return std::nullopt;
}

QByteArray nameBeside(const QByteArray& path, const char* kind) {
    QByteArray name = prefix(path, kind);
    // sizeof counts the closing NUL: 37 - 1 leaves 36, and bounded(36) gives an index from 0 to
    // 35.
    for (int index = 0; index < suffixLength; ++index)
        name += letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters) - 1)];
    return name;
}

std::optional<SideFile> createBeside(const QByteArray& path, const char* kind, mode_t mode, int* error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::optional<SideFile> made = create(nameBeside(path, kind), mode, error);
        // A name already taken is worth another draw; other errors would come back each time.
        if (made || *error != EEXIST) return made;
    }
    return std::nullopt;
}

bool isBeside(const QByteArray& name, const QByteArray& path, const char* kind) {
    const QByteArray start = prefix(path, kind);
    if (!name.startsWith(start) || name.size() != start.size() + suffixLength) return false;
    const QByteArrayView suffix = QByteArrayView(name).sliced(start.size());
    const QByteArrayView allowed(letters);
    return std::all_of(suffix.begin(), suffix.end(), [&](char c) { return allowed.contains(c); });
}

void syncFolder(const QByteArray& path) {
    const Descriptor folder(::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
}

}  // namespace SideFiles
