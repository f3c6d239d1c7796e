#pragma once

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;

// The buttons of an editor window's header row: image buttons with a tool tip that names their
// shortcut in this platform's words, and the three-segment mode control.
namespace HeaderButtons {
// `title` is the English text of the tool tip, `chord` its shortcut in symbol form ("⌥⌘B").
QAbstractButton* button(const char* symbol, const char* title, const char* chord);
// Fills `group` with the segments 0…2 (the Mode raw values) and returns their row.
QHBoxLayout* modeControl(QButtonGroup& group);
}  // namespace HeaderButtons
