#pragma once

// The Edit menu's commands on text: they act on whatever text has the focus.
enum class StandardEdit { undo, redo, cut, copy, paste, selectAll };
