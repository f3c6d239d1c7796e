#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "shell/SingleInstanceMessage.h"

namespace {

using Status = SingleInstanceMessage::Decoded::Status;

TEST(SingleInstanceMessage, PathsWithNewlinesTravelInOneMessage) {
    // A newline inside a path must not end the message early, nor split one request into two.
    const QList<OpenRequest> requests{{"/notes/two\nlines.md", 3}, {"/노트/\uFFFD.md", std::nullopt}, {"/", 1}};
    const QByteArray message = SingleInstanceMessage::encode(requests);
    EXPECT_EQ(message.count('\n'), 2);
    const SingleInstanceMessage::Decoded decoded = SingleInstanceMessage::decode(message);
    EXPECT_EQ(decoded.status, Status::Complete);
    EXPECT_EQ(decoded.requests, requests);

    for (qsizetype size = 0; size < message.size(); ++size) {
        EXPECT_EQ(SingleInstanceMessage::decode(message.first(size)).status, Status::Incomplete) << size;
    }
    EXPECT_EQ(SingleInstanceMessage::decode(message + "x").status, Status::Invalid) << "bytes after the message";
}

// No file name holds a NUL, and the system would read the name only up to it: such a path arrives as a name that
// cannot be read (its NUL replaced, as bytes that are not UTF-8 are), which opening refuses with that message.
TEST(SingleInstanceMessage, APathWithANulNamesNoFile) {
    const SingleInstanceMessage::Decoded decoded = SingleInstanceMessage::decode(
        QByteArray(R"(quillory-open 1)"
                   "\n"
                   R"([{"path":"/notes/secret\u0000today.md","line":2},{"path":"/notes/ok.md"}])"
                   "\n"));
    ASSERT_EQ(decoded.status, Status::Complete);
    const QList<OpenRequest> expected{{QStringLiteral("/notes/secret\uFFFDtoday.md"), 2},
                                      {"/notes/ok.md", std::nullopt}};
    EXPECT_EQ(decoded.requests, expected);
}

TEST(SingleInstanceMessage, WhatWeDidNotWriteIsRefused) {
    for (const QByteArray& bad : {
             QByteArray("GET / HTTP/1.1\r\n"),
             QByteArray("quillory-open 2\n[]\n"),
             QByteArray("quillory-open 1\nnot json\n"),
             QByteArray("quillory-open 1\n[{\"path\":\"relative.md\"}]\n"),
             QByteArray(R"([{"path":"/the/old/format.md"}])"),
             QByteArray("quillory-open 1\n[") + QByteArray(SingleInstanceMessage::maximumSize, ' '),
         }) {
        EXPECT_EQ(SingleInstanceMessage::decode(bad).status, Status::Invalid) << bad.left(40).toStdString();
    }
}

}  // namespace
