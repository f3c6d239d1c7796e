#pragma once

#include <QList>
#include <QUrl>
#include <optional>

#include "shell/Responder.h"

// The document side as the application sees it: it opens files and folders, keeps the recent documents and
// handles the application-level commands that need an editor window ("newFile:", "chooseFiles:",
// "chooseFolder:", "saveAllDocuments:", "showCommands:", "showFiles:", "showShortcuts:", …) through Responder.
// The application forwards to it every action it does not handle itself.
class DocumentController : public Responder {
public:
    // Files and folders, in order, from the active editor.
    virtual void openURLs(const QList<QUrl>& urls) = 0;
    // One document from the active editor; the caret goes to the 1-based `line` when given and positive.
    virtual void openFile(const QUrl& url, std::optional<int> line) = 0;
    // One new untitled document, shown: a start with nothing to open.
    virtual void newUntitledDocument() = 0;

    // Most recent first.
    virtual QList<QUrl> recentDocuments() const = 0;
    virtual void clearRecentDocuments() = 0;
};
