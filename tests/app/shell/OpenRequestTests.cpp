/*
 * Checks how a command line argument becomes a path with an optional line, and how a list of such
 * requests survives encoding and decoding. parse makes paths absolute against the given folder,
 * which matters because decode rejects relative ones.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "shell/OpenRequest.h"

namespace {

TEST(OpenRequest, ALineIsTakenFromADigitSuffix) {
    struct Case {
        const char* argument;
        const char* path;
        std::optional<int> line;
    };
    const Case cases[] = {
        {"notes.md:12", "/work/notes.md", 12},
        {"/abs/notes.md:1", "/abs/notes.md", 1},
        {"my notes.md:3", "/work/my notes.md", 3},
        {"노트/일기.md:7", "/work/노트/일기.md", 7},
        {"notes.md:0", "/work/notes.md", 0},
        {"notes.md", "/work/notes.md", std::nullopt},
        {"a:b.md", "/work/a:b.md", std::nullopt},
        {"notes.md:", "/work/notes.md:", std::nullopt},
        {"notes.md:12a", "/work/notes.md:12a", std::nullopt},
        {"notes.md:-3", "/work/notes.md:-3", std::nullopt},
        {"notes.md:+3", "/work/notes.md:+3", std::nullopt},
        {"notes.md:99999999999", "/work/notes.md:99999999999", std::nullopt},
        {"12:30 meeting.md", "/work/12:30 meeting.md", std::nullopt},
        {":5", "/work/:5", std::nullopt},
        {"../up/./x.md:2", "/up/x.md", 2},
    };
    for (const Case& c : cases) {
        const OpenRequest request = OpenRequest::parse(QString::fromUtf8(c.argument), "/work");
        EXPECT_EQ(request.path, QString::fromUtf8(c.path)) << c.argument;
        EXPECT_EQ(request.line, c.line) << c.argument;
    }
}

TEST(OpenRequest, AnExistingFileWhoseNameEndsInDigitsIsOpenedWhole) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QFile file(directory.filePath("meeting:12"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const OpenRequest request = OpenRequest::parse("meeting:12", directory.path());
    EXPECT_EQ(request.path, directory.filePath("meeting:12"));
    EXPECT_EQ(request.line, std::nullopt);
}

TEST(OpenRequest, HandOverRoundTripsAndRejectsWhatItDidNotWrite) {
    const QList<OpenRequest> requests{{"/a b/노트.md", 4}, {"/folder", std::nullopt}};
    EXPECT_EQ(OpenRequest::decode(OpenRequest::encode(requests)), requests);
    // An empty list is a valid message and decodes to an empty list, whereas malformed input
    // decodes to nullopt.
    EXPECT_EQ(OpenRequest::decode(OpenRequest::encode({})), QList<OpenRequest>{});
    // Valid JSON is not enough: the top level must be an array of objects, each path an absolute
    // string and each line a whole number.
    for (const char* bad : {"", "garbage", "{}", R"([{"path": "relative.md"}])", R"([{"path": 3}])",
                            R"([{"path": "/x.md", "line": "4"}])", R"([{"path": "/x.md", "line": 1.5}])", R"([5])"}) {
        EXPECT_EQ(OpenRequest::decode(bad), std::nullopt) << bad;
    }
}

}  // namespace
