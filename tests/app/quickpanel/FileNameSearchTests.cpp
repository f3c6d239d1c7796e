// Quick Open's ranking of file names.
#include <gtest/gtest.h>

#include "FolderFiles.h"
#include "quickpanel/FileNameSearch.h"
#include "source/QtText.h"

namespace {

// The cancellation check passed to a search that should run to its end.
const auto never = [] { return false; };

// Joins folder and name, so that the two files called readme.md can be told apart; a file at the
// root has an empty subtitle and stays bare.
QStringList titles(const QList<QuickResult>& rows) {
    QStringList names;
    for (const QuickResult& row : rows)
        names.append(row.subtitle.isEmpty() ? row.title : row.subtitle + "/" + row.title);
    return names;
}

class FileNames : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"readme.md", "notes/read.md", "notes/meeting.md", "archive/readme.md", "zz.md"})
            folder.write(name, "x");
    }

    // The folder is scanned on each call, so files must be written before the request is made. No
    // current file and no recent files are set; tests add them.
    FileNameSearch::Request request(const char* query) const {
        return {QtText::text(QString::fromUtf8(query)), folder.scan(), std::nullopt, {}};
    }
    std::filesystem::path file(const char* relative) const {
        return QFile::encodeName(folder.path(relative)).toStdString();
    }

    FolderFiles folder;
};

TEST_F(FileNames, TheBestNameComesFirstAndRecencyOnlyBreaksTies) {
    FileNameSearch::Request search = request("readme");
    EXPECT_EQ(titles(FileNameSearch::search(search, never)), (QStringList{"readme.md", "archive/readme.md"}));
    // Both files match "readme" equally well by name, so being recent is enough to lift the
    // archived one. Making it the current file as well then outweighs that and sends it last.
    search.recent = {file("archive/readme.md")};
    EXPECT_EQ(titles(FileNameSearch::search(search, never)), (QStringList{"archive/readme.md", "readme.md"}));
    search.current = file("archive/readme.md");
    EXPECT_EQ(titles(FileNameSearch::search(search, never)), (QStringList{"readme.md", "archive/readme.md"}))
        << "the editor's own file comes last";
}

TEST_F(FileNames, WithoutANameRecentFilesLeadThenTheFolderInOrderAndTheCurrentFileLast) {
    FileNameSearch::Request search = request("");
    // zz.md sorts last by name but is listed first here, which shows that recent files keep the
    // order of the list.
    search.recent = {file("zz.md"), file("notes/meeting.md")};
    search.current = file("readme.md");
    EXPECT_EQ(titles(FileNameSearch::search(search, never)),
              (QStringList{"zz.md", "notes/meeting.md", "archive/readme.md", "notes/read.md", "readme.md"}));
}

TEST_F(FileNames, ANameWithALineOpensAtTheLine) {
    // Only "meeting" is matched against names; the part from the colon on becomes the line to
    // open.
    const QList<QuickResult> rows = FileNameSearch::search(request("meeting:12"), never);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().keys, ":12");
    const auto& target = std::get<QuickResult::File>(rows.first().target);
    EXPECT_EQ(target.line, 12);
    EXPECT_EQ(target.url, folder.url("notes/meeting.md"));
}

TEST_F(FileNames, AtMostTwoHundredRowsEveryRecentFileIncludedAndACancelledSearchGivesNothing) {
    FolderFiles many;
    // Zero padding makes the order of names the order of numbers, so f229.md is the 230th file and
    // lies beyond the 200-row limit until it becomes recent.
    for (int i = 0; i < 230; ++i) many.write(QString("f%1.md").arg(i, 3, 10, QChar('0')), "");
    FileNameSearch::Request search{{}, many.scan(), std::nullopt, {}};
    EXPECT_EQ(FileNameSearch::search(search, never).size(), 200);
    search.recent = {QFile::encodeName(many.path("f229.md")).toStdString()};
    const QList<QuickResult> rows = FileNameSearch::search(search, never);
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows.first().title, "f229.md") << "a recent file past the first 201 is still taken, and leads";
    // "f" matches all the file names, so an empty result can come only from the cancellation.
    search.query = QtText::text(QStringLiteral("f"));
    EXPECT_TRUE(FileNameSearch::search(search, [] { return true; }).isEmpty());
}

}  // namespace
