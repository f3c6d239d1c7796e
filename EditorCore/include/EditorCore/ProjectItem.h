#pragma once

#include <EditorCore/Text.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace EditorCore {

// A node of a scanned folder, shared by the tree, the file list and their users.
class ProjectItem {
public:
    using Ptr = std::shared_ptr<ProjectItem>;
    ProjectItem(std::filesystem::path url, Text path, bool folder, bool regular);
    std::filesystem::path url;  // absolute, lexically normalised
    bool isFolder;
    bool canEdit;
    Text relativePath;  // "/"-joined, empty for the root
    Text key;           // QuickSearch::normalized(relativePath)
    Text nameKey;       // QuickSearch::normalized(last component)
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
    uint64_t keyUnits_ = 0;  // which ASCII units the keys hold: most queries are turned away on this alone
};

}  // namespace EditorCore
