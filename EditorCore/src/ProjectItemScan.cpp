// ProjectItem::scan, and the update of a scanned tree after changes on disk.

#include <EditorCore/ProjectItem.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "FolderWalk.h"

namespace EditorCore {
namespace {

using Ptr = ProjectItem::Ptr;

// The tree as far as the top level is known: file nodes shared, folder nodes empty stand-ins.
Ptr provisional(const ProjectItem& root) {
    auto shallow = std::make_shared<ProjectItem>(ProjectItem::NormalURL{root.urlBytes()}, Text(), true, true);
    shallow->children.reserve(root.children.size());
    for (const Ptr& child : root.children)
        shallow->children.push_back(child->isFolder
                                        ? std::make_shared<ProjectItem>(ProjectItem::NormalURL{child->urlBytes()},
                                                                        child->relativePath(), true, true)
                                        : child);
    return shallow;
}

// Whether `path` lies below the folder at `folder`.
bool isBelow(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.size() > 1 && path.front() == '/';
    return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/';
}

bool isAmong(std::string_view path, const std::vector<std::string>& paths) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// A tree brought up to date along the paths to the folders that changed; new folders are collected to be read whole.
class Update {
public:
    Update(const ProjectItem::Changes& changes, const std::function<bool()>& cancelled)
        : changes_(changes), cancelled_(cancelled) {}

    // The folder as it is now, as far as the changes reach into it.
    Ptr updated(const ProjectItem& folder, bool isRoot) {
        if (isAmong(folder.urlBytes(), changes_.folders)) return reread(folder, isRoot);
        auto copy =
            std::make_shared<ProjectItem>(ProjectItem::NormalURL{folder.urlBytes()}, folder.relativePath(), true, true);
        copy->inaccessible = folder.inaccessible;
        copy->children = folder.children;
        for (Ptr& child : copy->children)
            if (child->isFolder && reaches(child->urlBytes())) child = updated(*child, false);
        return copy;
    }

    const std::vector<Ptr>& newFolders() const { return newFolders_; }
    bool stopped() const { return stopped_; }

private:
    // Whether a change lies in the folder at `path` or below it.
    bool reaches(std::string_view path) const {
        const auto within = [path](const std::string& changed) { return changed == path || isBelow(changed, path); };
        return std::any_of(changes_.folders.begin(), changes_.folders.end(), within) ||
               std::any_of(changes_.newFolders.begin(), changes_.newFolders.end(), within);
    }

    // The folder's entries read anew; a subfolder read before is kept (updated where changes reach into it), unless
    // it is new since or could not be read then.
    Ptr reread(const ProjectItem& folder, bool isRoot) {
        auto fresh =
            std::make_shared<ProjectItem>(ProjectItem::NormalURL{folder.urlBytes()}, folder.relativePath(), true, true);
        if (FolderWalk::list(*fresh, isRoot, cancelled_) == FolderWalk::Listing::cancelled) {
            stopped_ = true;
            return fresh;
        }
        FolderWalk::sortChildren(*fresh);
        std::unordered_map<std::string_view, const Ptr*> before;
        for (const Ptr& child : folder.children)
            if (child->isFolder && !child->inaccessible) before.emplace(child->urlBytes(), &child);
        for (Ptr& child : fresh->children) {
            if (!child->isFolder) continue;
            const auto old = before.find(child->urlBytes());
            if (old == before.end() || isAmong(child->urlBytes(), changes_.newFolders)) {
                newFolders_.push_back(child);
            } else {
                child = reaches(child->urlBytes()) ? updated(**old->second, false) : *old->second;
            }
        }
        return fresh;
    }

    const ProjectItem::Changes& changes_;
    const std::function<bool()>& cancelled_;
    std::vector<Ptr> newFolders_;
    bool stopped_ = false;
};

}  // namespace

// The root is read on the caller's thread; the folders below it are read by several threads at once (most of a
// scan is the system listing folders, which proceeds in parallel), and the file list is made from the finished
// tree. `cancelled` and `rootReady` are only ever called on the caller's thread. The callbacks are taken by value,
// as the documented interface has them.
ProjectItem::Scan ProjectItem::scan(const std::filesystem::path& root,
                                    std::function<void(Ptr)> rootReady,  // NOLINT(performance-unnecessary-value-param)
                                    std::function<bool()> cancelled) {   // NOLINT(performance-unnecessary-value-param)
    Scan result{std::make_shared<ProjectItem>(root, Text(), true, true), {}};
    const Ptr& tree = result.tree;
    if (cancelled && cancelled()) return result;
    if (FolderWalk::list(*tree, true, cancelled) == FolderWalk::Listing::cancelled) return result;
    FolderWalk::sortChildren(*tree);
    std::vector<Ptr> folders;
    for (const Ptr& child : tree->children)
        if (child->isFolder) folders.push_back(child);
    if (rootReady && !folders.empty()) rootReady(provisional(*tree));

    if (!FolderWalk::walk(folders, cancelled)) {
        // Cancelled: what was read stays; only the root's own files are listed.
        for (const Ptr& child : tree->children)
            if (child->canEdit) result.files.push_back(child);
        return result;
    }
    result.files = FolderWalk::editableFiles(tree);
    return result;
}

// Reads the folders that changed on the caller's thread, and the new ones as a scan reads folders.
ProjectItem::Scan ProjectItem::rescan(const Ptr& previous, const Changes& changes,
                                      const std::function<bool()>& cancelled) {
    Update update(changes, cancelled);
    Scan result{update.updated(*previous, true), {}};
    if (update.stopped() || !FolderWalk::walk(update.newFolders(), cancelled)) return result;
    result.files = FolderWalk::editableFiles(result.tree);
    return result;
}

}  // namespace EditorCore
