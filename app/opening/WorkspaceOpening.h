#pragma once

#include <QUrl>
#include <memory>

class EditorWindow;
class MarkdownDocumentController;
class Workspace;

// How folders enter the application, and how the files of an open folder join it: a folder becomes a workspace
// shown in a window with its sidebar (reusing the workspace of an open window of that folder), and a file opened
// from a window of a workspace, lying in it, becomes a tab right after that window with the same sidebar.
class WorkspaceOpening {
public:
    // Opens the folder at `url` from `current`: presents an open window of that folder (showing its sidebar and
    // rescanning), or makes a workspace for the untouched or contained window `current`, or a new window. Returns
    // the editor showing the folder (the one the next URLs of the list open from), none when none could be made.
    static EditorWindow* openFolder(MarkdownDocumentController& controller, const QUrl& url, EditorWindow* current);

    // `editor` shows the file at `url`, opened from `from`, whose workspace was `workspace` when asked. When the
    // file lies in that workspace and `editor` is in none yet, it joins it, and its window, not shown yet, becomes
    // the tab after `from`'s.
    static void join(EditorWindow& editor, EditorWindow* from, const std::shared_ptr<Workspace>& workspace,
                     const QUrl& url);
    // After `editor` was presented: its file joins the workspace's recent files and its sidebar selects it.
    static void presented(EditorWindow& editor);
    // Whether an untouched `from` may close for `editor`, opened from it while `from`'s workspace was `workspace`:
    // neither is in a workspace, or both are in that one.
    static bool mayReplace(const EditorWindow& from, const EditorWindow& editor,
                           const std::shared_ptr<Workspace>& workspace);
};
