#pragma once

#include <EditorCore/Text.h>

#include <QList>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "quickpanel/PanelFolder.h"
#include "quickpanel/QuickResult.h"

// Quick Open's ranking of file names and paths. A pure function of its arguments, run off the UI thread.
namespace FileNameSearch {

constexpr qsizetype rowLimit = 200;

struct Request {
    EditorCore::Text query;  // normalized; "name:line" asks for a line
    ProjectFiles files;
    std::optional<std::filesystem::path> current;  // the editor's own file ranks last
    std::vector<std::filesystem::path> recent;     // most recent first: ranks first among equals
};

// Best first: the file-name score, then recent files, the current file last; at most 200 rows. With no name
// the recent files lead, the others follow in folder order (the first 200, and every recent one).
QList<QuickResult> search(const Request& request, const std::function<bool()>& cancelled);

// A file's location as the panel shows and opens it.
QUrl url(std::string_view path);

}  // namespace FileNameSearch
