#pragma once

#include <EditorCore/Markdown.h>

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QObject;

// The pop-up menus of the header row, made anew for every use.
namespace BlockMenus {
// One item per block of the block table (the diagrams apart); choosing one calls `insert` with its index.
std::unique_ptr<QMenu> blocks(const std::function<void(int index)>& insert);
// One item per heading, indented by level; choosing one calls `goTo` with the heading's offset. Without headings
// the menu says so. It is made a slice of items at a time between events, so that thousands of headings never hold
// up the window for long; `shown` takes it once it is complete (at once for a short outline), unless `current` turns
// false first (the text changed: `headings` must stay valid while it is true) or `context` goes.
void outlineInSlices(QObject* context, const std::vector<EditorCore::Heading>& headings,
                     const std::function<bool()>& current, const std::function<void(qint64 offset)>& goTo,
                     const std::function<void(std::unique_ptr<QMenu> menu)>& shown);
}  // namespace BlockMenus
