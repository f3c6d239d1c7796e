#pragma once

#include <QString>
#include <optional>

#include "shell/EditorAction.h"
#include "shell/FindAction.h"
#include "shell/Mode.h"
#include "shell/QuickMode.h"

struct ExtraCommand;

// What the menus ask of the editor window that has the focus.
class EditorMenuTarget {
public:
    virtual ~EditorMenuTarget() = default;

    // Why an extra command cannot run now (shown by the palette beside the disabled row), or none.
    virtual std::optional<QString> unavailableReason(const EditorAction& action) const = 0;
    // The state a toggling command shows as its check mark (line numbers, wrapping, spelling); none for others.
    virtual std::optional<bool> isOn(const EditorAction& action) const = 0;
    virtual void performExtra(const ExtraCommand& row) = 0;

    virtual Mode mode() const = 0;
    virtual void switchMode(int raw) = 0;
    virtual void fontLarger() = 0;
    virtual void fontSmaller() = 0;
    virtual void fontNormal() = 0;
    virtual void findText(FindAction action) = 0;
    virtual void printPreview() = 0;
    virtual void newWindowForTab() = 0;
    virtual void insertBlock() = 0;
    virtual void outline() = 0;
    // Bold, Italic, Inline Code, Link: 0–3.
    virtual void wrap(int index) = 0;
    // Closes the document after asking to save it; false when the user keeps it open.
    virtual bool close() = 0;
    // Opens the quick panel over this window in `mode` (Go to Heading, Go to Line).
    virtual void showPanel(QuickMode mode) = 0;
    // Find in Folder: the quick panel searching the text of the window's folder.
    virtual void findProject() = 0;
};
