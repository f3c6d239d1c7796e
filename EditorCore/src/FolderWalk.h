#pragma once

// How a scan reads folders: Linux directory reads (getdents64), each folder sorted, many folders on several threads
// at once; and the file list of a finished tree.

#include <EditorCore/ProjectItem.h>

#include <functional>
#include <vector>

namespace EditorCore::FolderWalk {

enum class Listing { complete, cancelled };

// Reads the entries of `folder` into its children, unsorted. A folder that cannot be read is marked and stays empty.
// Only the root is opened through a symbolic link.
Listing list(ProjectItem& folder, bool isRoot, const std::function<bool()>& cancelled);

// Folders first, then by name as people sort them.
void sortChildren(ProjectItem& folder);

// Lists and sorts `folders` and every folder below them, on several threads; `cancelled` is only called on the
// caller's thread. False when it stopped the walk: what was read stays.
bool walk(const std::vector<ProjectItem::Ptr>& folders, const std::function<bool()>& cancelled);

// The editable files of the tree below `root`, depth first in sorted order: a folder's own files before those of
// its subfolders.
std::vector<ProjectItem::Ptr> editableFiles(const ProjectItem::Ptr& root);

}  // namespace EditorCore::FolderWalk
