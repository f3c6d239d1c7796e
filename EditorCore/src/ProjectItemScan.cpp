// The folder walk behind ProjectItem::scan: POSIX directory reads, depth first in sorted order.

#include <EditorCore/ProjectItem.h>

#include "Collation.h"
#include "PathText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace EditorCore {
namespace {

using Ptr = ProjectItem::Ptr;

enum class Listing { complete, cancelled };

// Build output and package caches that hold thousands of files nobody edits by hand.
bool isIgnoredFolder(std::string_view name) {
    return name == "node_modules" || name == "DerivedData";
}

// The file type without following a symbolic link; DT_UNKNOWN when it cannot be read.
unsigned char entryType(DIR* directory, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) return entry.d_type;  // most file systems fill it: no stat needed
    struct stat status {};
    if (fstatat(dirfd(directory), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    if (S_ISDIR(status.st_mode)) return DT_DIR;
    if (S_ISREG(status.st_mode)) return DT_REG;
    if (S_ISLNK(status.st_mode)) return DT_LNK;
    return DT_FIFO;  // any other kind: neither folder nor regular file
}

TextView nameOf(const ProjectItem& item) {
    const TextView path = item.relativePath;
    const size_t slash = path.rfind(u'/');
    return slash == TextView::npos ? path : path.substr(slash + 1);
}

// Folders first, then by name as people sort them; the bytes settle names that read the same.
bool precedes(const Ptr& a, const Ptr& b) {
    if (a->isFolder != b->isFolder) return a->isFolder;
    if (const int order = Collation::compare(nameOf(*a), nameOf(*b)); order != 0) return order < 0;
    return a->url.native() < b->url.native();
}

// Reads the entries of `folder` into its children. A folder that cannot be read is marked and stays empty.
Listing list(ProjectItem& folder, const std::function<bool()>& cancelled) {
    DIR* directory = opendir(folder.url.c_str());
    if (!directory) {
        folder.inaccessible = true;
        return Listing::complete;
    }
    const std::string& parentPath = folder.url.native();
    const Text prefix = folder.relativePath.empty() ? Text() : folder.relativePath + u'/';
    Listing result = Listing::complete;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory);
        if (!entry) {
            if (errno != 0) {  // the listing broke off: keep nothing half-read
                folder.children.clear();
                folder.inaccessible = true;
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name.front() == '.') continue;  // hidden, and "." and ".."
        if (cancelled && cancelled()) {
            result = Listing::cancelled;
            break;
        }
        const unsigned char type = entryType(directory, *entry);
        if (type == DT_UNKNOWN || type == DT_LNK) continue;  // unreadable, or a link we never follow
        const bool isFolder = type == DT_DIR;
        if (isFolder && isIgnoredFolder(name)) continue;
        std::string path;
        path.reserve(parentPath.size() + 1 + name.size());
        path.append(parentPath);
        if (parentPath.back() != '/') path.push_back('/');
        path.append(name);
        folder.children.push_back(std::make_shared<ProjectItem>(std::move(path), prefix + pathText(name), isFolder, type == DT_REG));
    }
    closedir(directory);
    return result;
}

// The tree as far as the top level is known: file nodes shared, folder nodes empty stand-ins.
Ptr provisional(const ProjectItem& root) {
    auto shallow = std::make_shared<ProjectItem>(root.url, Text(), true, true);
    shallow->children.reserve(root.children.size());
    for (const Ptr& child : root.children)
        shallow->children.push_back(child->isFolder ? std::make_shared<ProjectItem>(child->url, child->relativePath, true, true)
                                                    : child);
    return shallow;
}

}  // namespace

ProjectItem::Scan ProjectItem::scan(const std::filesystem::path& root, std::function<void(Ptr)> rootReady,
                                    std::function<bool()> cancelled) {
    Scan result{std::make_shared<ProjectItem>(root, Text(), true, true), {}};
    // Depth first without recursion, so that a deep tree cannot exhaust the stack.
    std::vector<Ptr> pending{result.tree};
    while (!pending.empty()) {
        const Ptr folder = std::move(pending.back());
        pending.pop_back();
        if (cancelled && cancelled()) continue;
        if (list(*folder, cancelled) == Listing::cancelled) continue;
        std::sort(folder->children.begin(), folder->children.end(), precedes);  // a total order: stable as it stands
        for (const Ptr& child : folder->children)
            if (child->canEdit) result.files.push_back(child);
        const bool hasFolders = std::any_of(folder->children.begin(), folder->children.end(),
                                            [](const Ptr& child) { return child->isFolder; });
        if (folder == result.tree && rootReady && hasFolders) rootReady(provisional(*folder));
        for (auto child = folder->children.rbegin(); child != folder->children.rend(); ++child)
            if ((*child)->isFolder) pending.push_back(*child);
    }
    return result;
}

}  // namespace EditorCore
