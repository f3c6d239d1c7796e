#pragma once

#include <EditorCore/ProjectItem.h>

#include <set>
#include <string>

// What changed in a watched folder tree since it was last read, by the bytes of the folders' paths: the folders
// whose entries were made, removed or renamed, and the folders made or moved in. Or more than is worth telling
// apart, when the whole tree is to be read again.
struct FolderChanges {
    // Past this many folders, reading the whole tree again costs about as much as reading each.
    static constexpr size_t folderLimit = 64;

    static FolderChanges all() {
        FolderChanges changes;
        changes.everything = true;
        return changes;
    }

    void addFolder(const std::string& path) {
        if (!everything) folders.insert(path);
        limit();
    }
    void addNewFolder(const std::string& path) {
        if (!everything) newFolders.insert(path);
        limit();
    }
    void merge(const FolderChanges& other) {
        everything = everything || other.everything;
        folders.insert(other.folders.begin(), other.folders.end());
        newFolders.insert(other.newFolders.begin(), other.newFolders.end());
        limit();
    }
    bool isEmpty() const { return !everything && folders.empty() && newFolders.empty(); }

    EditorCore::ProjectItem::Changes forRescan() const {
        return {{folders.begin(), folders.end()}, {newFolders.begin(), newFolders.end()}};
    }

    std::set<std::string> folders;
    std::set<std::string> newFolders;
    bool everything = false;

private:
    void limit() {
        if (!everything && folders.size() + newFolders.size() <= folderLimit) return;
        everything = true;
        folders.clear();
        newFolders.clear();
    }
};
