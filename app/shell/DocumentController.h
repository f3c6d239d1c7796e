#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "shell/QuickMode.h"

class Document;
class EditorWindow;  // the window layer's; the shell only passes it on

// The document side as the layers below it see it: it keeps the open documents, opens files and folders into
// the right window, and closes documents after asking to save them. The application and the editor windows
// reach it through this interface only.
class DocumentController {
public:
    virtual ~DocumentController() = default;

    // The editor of the current tab of the active window, or of the window that was active last.
    virtual EditorWindow* activeEditor() const = 0;

    // Files and folders, in order, from `from` (none: no editor).
    virtual void openURLs(const QList<QUrl>& urls, EditorWindow* from) = 0;
    // One document from `from`; the caret goes to the 1-based `line` when given and positive; `completion`
    // gets the editor once it shows.
    virtual void openFile(const QUrl& url, EditorWindow* from, std::optional<qint64> line,
                          const std::function<void(EditorWindow*)>& completion = {}) = 0;
    // A document for a file that does not exist yet, in a folder that does: empty, and written there by its first
    // save (a command line naming a new file asks for this).
    virtual void openNewFile(const QUrl& url, EditorWindow* from) = 0;
    // The open panel, modeless, for files or for one folder.
    virtual void panel(bool folderOnly, EditorWindow* from) = 0;
    // Opens `folder` as a new workspace in `editor`, with its sidebar.
    virtual void attachFolder(EditorWindow& editor, const QUrl& folder) = 0;
    // A new untitled editor, shown as the tab after `from` when given; none when it could not be made.
    virtual EditorWindow* newTab(EditorWindow* from) = 0;
    // The quick panel in `mode` in the active editor, in a new untitled one when there is none.
    virtual void showPanel(QuickMode mode) = 0;
    // Asks to save `document` when edited, then closes it; false when the user keeps it open.
    virtual bool close(Document& document) = 0;
    // Before quitting: asks about every edited document in turn, saving those the person saves; the others then
    // close without asking again. False at the first Cancel (or failed save), when nothing closes.
    virtual bool askToSaveAll() = 0;

    // A new untitled document holding the text of `bytes` (read as any file is), shown in split mode: the example
    // document and the feedback drafts open so, and their files are never edited. `name` is the file's name, for
    // the error alert when the bytes are not text.
    virtual void openTemplate(const QByteArray& bytes, const QString& name) = 0;

    // Saves every edited document; true when one is edited.
    virtual void saveAllDocuments() = 0;
    virtual bool hasEditedDocuments() const = 0;

    // The editors of the open documents, in the order the documents were opened.
    virtual QList<EditorWindow*> openEditors() const { return {}; }

    // Most recent first.
    virtual QList<QUrl> recentDocuments() const = 0;
    virtual void clearRecentDocuments() = 0;
};
