#include "quickpanel/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileBytes::FileBytes(const std::filesystem::path& path, std::string& buffer) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    const auto size = size_t(status.st_size);
    if (size >= mappedFrom) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (mapped != MAP_FAILED) {
            mapped_ = mapped;
            mappedSize_ = size;
            bytes_ = std::string_view(static_cast<const char*>(mapped), size);
            readable_ = true;
        }
    } else {
        buffer.resize(size);
        size_t read = 0;
        while (read < size) {
            const ssize_t count = ::read(descriptor, buffer.data() + read, size - read);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;  // an error, or the file got shorter: what was read is the file
            read += size_t(count);
        }
        bytes_ = std::string_view(buffer.data(), read);
        readable_ = true;
    }
    ::close(descriptor);
}

FileBytes::~FileBytes() {
    if (mapped_) ::munmap(mapped_, mappedSize_);
}
