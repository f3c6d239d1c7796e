#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// A regular file's bytes for the folder text search, read into a buffer its thread reuses. Never mapped: another
// program may shrink a file while it is searched, and a mapping then faults (SIGBUS) where a read just ends early.
class FileBytes {
public:
    // Large files are read a block at a time, so that a cancelled search stops within one block.
    static constexpr size_t blockSize = 4 * 1024 * 1024;

    // Opening never waits: a named pipe or a device put in place of a file is not read at all.
    FileBytes(const std::filesystem::path& path, std::string& buffer, const std::function<bool()>& stop);

    // A regular file, read to its end; one that shrank meanwhile ends where the read found its end.
    bool isReadable() const { return readable_; }
    std::string_view bytes() const { return bytes_; }

private:
    std::string_view bytes_;
    bool readable_ = false;
};
