#include "quickpanel/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Closes a descriptor when the reading is over, whichever way it ends.
struct Descriptor {
    explicit Descriptor(int number) : number(number) {}
    ~Descriptor() {
        if (number >= 0) ::close(number);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int number;
};

}  // namespace

FileBytes::FileBytes(const std::filesystem::path& path, std::string& buffer, const std::function<bool()>& stop) {
    // O_NONBLOCK: opening a named pipe otherwise waits for a writer, forever. A regular file reads as it would.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.number < 0) return;
    struct stat status {};
    if (::fstat(file.number, &status) != 0 || !S_ISREG(status.st_mode)) return;
    const auto size = size_t(status.st_size);
    buffer.resize(size);
    size_t read = 0;
    while (read < size) {
        if (stop()) return;
        const ssize_t count = ::read(file.number, buffer.data() + read, std::min(size - read, blockSize));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return;
        if (count == 0) break;  // the file got shorter: what was read is the file
        read += size_t(count);
    }
    bytes_ = std::string_view(buffer.data(), read);
    readable_ = true;
}
