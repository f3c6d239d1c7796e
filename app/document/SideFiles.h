#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <optional>
#include <utility>

// The system calls a save is made of, with what they need around them: descriptors that close themselves, and the
// hidden files a save makes beside the file it writes.
namespace SideFiles {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    int get() const { return fd_; }
    void reset();

private:
    int fd_;
};

// A file made for a save, removed again unless kept.
struct SideFile {
    Descriptor fd;
    QByteArray path;
    bool keep = false;
    SideFile(Descriptor file, QByteArray name) : fd(std::move(file)), path(std::move(name)) {}
    SideFile(SideFile&&) = default;
    ~SideFile();
};

QByteArray folderOf(const QByteArray& path);
QByteArray nameOf(const QByteArray& path);

// A new file named `name`, which must not exist yet; none, with the system's `error`, when it cannot be made.
std::optional<SideFile> create(const QByteArray& name, mode_t mode, int* error);
// A name for a new file beside `path`, hidden and named after it: ".notes.md.<kind>-x7f3k2ab".
QByteArray nameBeside(const QByteArray& path, const char* kind);
// A new file beside `path` under such a name.
std::optional<SideFile> createBeside(const QByteArray& path, const char* kind, mode_t mode, int* error);
// Whether `name` is one nameBeside gives `path` for `kind`.
bool isBeside(const QByteArray& name, const QByteArray& path, const char* kind);

// Makes a new name in the folder of `path` (a rename, a new or a removed file) last through a power cut.
void syncFolder(const QByteArray& path);

}  // namespace SideFiles
