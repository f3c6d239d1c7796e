#pragma once

#include <QKeySequence>
#include <QString>
#include <array>
#include <optional>

#include "shell/CommandId.h"
#include "shell/EditorAction.h"

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;

// The buttons of an editor window's header row: image buttons that run a menu command, with a tool tip that names
// their shortcut in this platform's words, and the three-segment mode control.
namespace HeaderButtons {

enum class Button { folder, commands, shortcuts, contents, add };

struct Spec {
    Button button;
    const char* symbol;
    const char* title;                        // English text of the tool tip
    QKeySequence keys;                        // its shortcut, named in the tool tip
    CommandId command;                        // the menu command it runs
    std::optional<EditorAction::Kind> extra;  // for CommandId::extra, which extra command
};

// In the order they show.
const std::array<Spec, 5>& all();
QAbstractButton* make(const Spec& spec);
// Fills `group` with the segments 0…2 (the Mode raw values) and returns their row.
QHBoxLayout* modeControl(QButtonGroup& group);

}  // namespace HeaderButtons
