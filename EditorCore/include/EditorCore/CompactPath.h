#pragma once

#include <filesystem>
#include <string>

namespace EditorCore {

// A file-system path kept as its bytes alone. std::filesystem::path also keeps its parsed components, which cost
// about 450 bytes for a path of a scanned tree; a tree of 100,000 items cannot afford that, so the full path object
// is made only when asked for.
class CompactPath {
public:
    CompactPath() = default;
    explicit CompactPath(std::string native) : native_(std::move(native)) {}
    CompactPath(const std::filesystem::path& path) : native_(path.native()) {}

    const std::string& native() const { return native_; }
    const char* c_str() const { return native_.c_str(); }
    const std::string& string() const { return native_; }
    std::filesystem::path path() const { return native_; }
    operator std::filesystem::path() const { return path(); }
    // The last component ("" for "/").
    std::filesystem::path filename() const { return native_.substr(native_.rfind('/') + 1); }
    bool is_absolute() const { return !native_.empty() && native_.front() == '/'; }

    friend bool operator==(const CompactPath&, const CompactPath&) = default;
    friend bool operator==(const CompactPath& compact, const std::filesystem::path& path) {
        return compact.native_ == path.native();
    }

private:
    std::string native_;
};

}  // namespace EditorCore
