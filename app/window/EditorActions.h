#pragma once

#include <QString>
#include <optional>

#include "shell/EditorAction.h"

class EditorWindow;

// The extra commands of an editor window (the command table's rows): whether each can run now, the state of the
// toggles, and what each does. Text commands go to the window's TextCommands; the rest act on the window, its tab
// group, its file and the clipboard.
class EditorActions {
public:
    explicit EditorActions(EditorWindow& editor) : editor_(editor) {}

    // One of the four short reasons an action cannot run, or none.
    std::optional<QString> unavailableReason(const EditorAction& action) const;
    // Line numbers, soft wrapping and spell checking are on or off; other actions have no state.
    std::optional<bool> isOn(const EditorAction& action) const;
    void perform(const EditorAction& action);

    // Asks for a name in `folder` (none: wherever the panel starts) and creates an empty Markdown file, which then
    // opens, or a folder. An existing name is never replaced.
    void newInFolder(const QString& folder, bool directory);

private:
    // The file's path, else the folder's: what Show in File Manager shows and Copy Path copies.
    QString target() const;
    // With a folder, shows or hides its sidebar everywhere; without, opens one (see openFolderOfFile).
    void toggleSidebar();
    // Shows the sidebar (opening a folder when there is none) and moves the focus into it.
    void focusTree();
    // A window without a folder opens the folder of its file, or, untitled, asks for a folder.
    void openFolderOfFile();
    void copyToClipboard(const QString& text);

    EditorWindow& editor_;
};
