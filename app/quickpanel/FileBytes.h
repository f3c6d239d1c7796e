#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A file's bytes for the folder text search, for as long as this lives. A large file is mapped into memory; a
// small one is read into a buffer its thread reuses, since mapping thousands of small files from several threads
// at once costs more in the kernel (address space locks, cache flushes on unmapping) than reading them.
class FileBytes {
public:
    static constexpr size_t mappedFrom = 1024 * 1024;

    FileBytes(const std::filesystem::path& path, std::string& buffer);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // A regular file whose bytes could be read.
    bool isReadable() const { return readable_; }
    std::string_view bytes() const { return bytes_; }

private:
    void* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    std::string_view bytes_;
    bool readable_ = false;
};
