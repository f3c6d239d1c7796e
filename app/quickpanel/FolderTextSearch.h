#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <string>
#include <unordered_map>

#include "quickpanel/PanelFolder.h"
#include "quickpanel/QuickResult.h"

// Find in Folder: every line of the folder's files that holds the query, regardless of case, in file order then
// line order, at most 200 rows. Run off the UI thread; files are searched several at a time and their answers
// merged in order, so the rows are those of a search of one file after another.
namespace FolderTextSearch {

constexpr qsizetype rowLimit = 200;

struct Request {
    QString query;  // as typed
    ProjectFiles files;
    // The texts of open editors by the file's path: unsaved edits are searched instead of the file on disk.
    std::unordered_map<std::string, QString> opened;
    int threads = 0;  // at most this many files at once; 0: as many as the machine has cores, up to 8
};

// A file that cannot be read, is no longer a regular file or is not UTF-8 text is skipped without a word. Once the
// rows are known or the search is cancelled, it returns within half a second even if a file read never returns.
QList<QuickResult> search(const Request& request, const std::function<bool()>& cancelled);

// The row text around a match at `match` of `line`: from 28 characters before it (or the line's start), at most
// 110 characters, without white space at the ends.
QString snippet(std::u16string_view line, int64_t match);

}  // namespace FolderTextSearch
