#pragma once

#include <EditorCore/CompactPath.h>
#include <EditorCore/Text.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace EditorCore {

// A node of a scanned folder, shared by the tree, the file list and their users. A tree holds one per file, so an
// item is kept small: its path as bytes only, and each key stored once (the keys view the relative path when it is
// already normal, and the name key views the end of the key). The views point into the item itself, so an item
// stays where it was made.
class ProjectItem {
public:
    using Ptr = std::shared_ptr<ProjectItem>;
    ProjectItem(std::filesystem::path url, Text path, bool folder, bool regular);
    // The same for a `url` the caller has already standardized (the scan's): nothing is parsed again.
    ProjectItem(CompactPath url, Text path, bool folder, bool regular);
    ProjectItem(const ProjectItem&) = delete;
    ProjectItem& operator=(const ProjectItem&) = delete;

    CompactPath url;  // absolute, lexically normalised
    bool isFolder;
    bool canEdit;
    Text relativePath;  // "/"-joined, empty for the root
    TextView key;       // QuickSearch::normalized(relativePath)
    TextView nameKey;   // QuickSearch::normalized(last component)
    std::vector<Ptr> children;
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

private:
    void makeKeys(bool regular);

    Text keyStorage_;        // the keys that are not views of relativePath: the path key, then the name key
    uint64_t keyUnits_ = 0;  // which ASCII units the keys hold: most queries are turned away on this alone
};

}  // namespace EditorCore
