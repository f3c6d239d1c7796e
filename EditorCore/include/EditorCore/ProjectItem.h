#pragma once

#include <EditorCore/Text.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace EditorCore {

// A node of a scanned folder, shared by the tree, the file list and their users.
//
// A folder of 100,000 files holds as many items, so an item keeps its location, path and keys in one buffer of its
// own and hands out views of it; items are not copied.
class ProjectItem {
public:
    using Ptr = std::shared_ptr<ProjectItem>;

    ProjectItem(std::filesystem::path url, Text path, bool folder, bool regular);
    // The bytes of a path that is already absolute and lexically normal, as a scan builds them.
    struct NormalURL {
        std::string_view bytes;
    };
    ProjectItem(NormalURL url, TextView path, bool folder, bool regular);
    ProjectItem(const ProjectItem&) = delete;
    ProjectItem& operator=(const ProjectItem&) = delete;
    ~ProjectItem() = default;

    std::filesystem::path url() const { return std::filesystem::path(std::string(urlBytes())); }  // absolute, normal
    // The bytes of url() without making a path; a NUL follows them, so data() is a C string.
    std::string_view urlBytes() const;
    TextView relativePath() const;  // "/"-joined, empty for the root
    TextView key() const;           // QuickSearch::normalized(relativePath)
    TextView nameKey() const;       // QuickSearch::normalized(last component)
    std::vector<Ptr> children;
    bool isFolder;
    bool canEdit;
    bool inaccessible = false;
    std::optional<int64_t> score(TextView normalizedQuery) const;
    // score() of every item, in order; large lists are scored on several threads at once.
    static std::vector<std::optional<int64_t>> scores(const std::vector<Ptr>& items, TextView normalizedQuery);
    static const std::set<Text>& extensions();
    struct Scan {
        Ptr tree;
        std::vector<Ptr> files;
    };
    static Scan scan(const std::filesystem::path& root,
                     std::function<void(Ptr)> rootReady,  // may be empty
                     std::function<bool()> cancelled);
    // What changed on disk since a scan, by the bytes of the folders' paths (as urlBytes() gives them).
    struct Changes {
        std::vector<std::string> folders;     // entries made, removed or renamed in these folders
        std::vector<std::string> newFolders;  // made or moved in since: read whole
    };
    // The tree `previous` as it is on disk after `changes`: only the folders changed are read again, and the new ones
    // whole; every other node is shared with `previous`, which stays as it was. A change outside the tree is passed
    // over. Synchronous, like scan().
    static Scan rescan(const Ptr& previous, const Changes& changes, const std::function<bool()>& cancelled);

private:
    // Offsets into buffer_, which holds relativePath, then key and nameKey unless they are already part of what
    // came before, then the url's bytes and a NUL. The members are in the order that packs them best.
    uint32_t pathLength_ = 0;
    uint32_t keyStart_ = 0;
    uint32_t keyLength_ = 0;
    uint32_t nameKeyStart_ = 0;
    uint32_t nameKeyLength_ = 0;
    uint32_t urlStart_ = 0;   // in UTF-16 units
    uint32_t urlLength_ = 0;  // in bytes
    std::unique_ptr<char16_t[]> buffer_;
    uint64_t keyUnits_ = 0;  // which ASCII units the keys hold: most queries are turned away on this alone
};

}  // namespace EditorCore
