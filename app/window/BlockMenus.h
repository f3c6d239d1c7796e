#pragma once

#include <EditorCore/Markdown.h>

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

// The pop-up menus of the header row, made anew for every use.
namespace BlockMenus {
// One item per block of the block table (the diagrams apart); choosing one calls `insert` with its index.
std::unique_ptr<QMenu> blocks(const std::function<void(int index)>& insert);
// One item per heading, indented by level; choosing one calls `goTo` with the heading's offset. Without headings
// the menu says so.
std::unique_ptr<QMenu> outline(const std::vector<EditorCore::Heading>& headings,
                               const std::function<void(qint64 offset)>& goTo);
}  // namespace BlockMenus
