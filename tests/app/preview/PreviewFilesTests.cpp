/*
 * Checks how references in a document turn into files on disk and how values turn into script
 * source. The file tests share one fixture that builds a small tree with symbolic links in a
 * temporary folder, then pass references through the resolver and picture reader and compare with
 * canonical paths. The script tests need no fixture and compare generated text character by
 * character.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "preview/PreviewFiles.h"
#include "preview/PreviewScript.h"

namespace {

// Creates missing parent folders first, then sets the size without writing content, so the file
// reads back as zero bytes. The assertion leaves only this helper; the calling test goes on.
void write(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.resize(size);
}

class PreviewFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Results are compared as canonical paths, so the root must be canonical too, even where
        // the temporary folder is itself reached through a link.
        root = QFileInfo(folder.path()).canonicalFilePath();
        write(root + "/docs/readme.md", 1);
        write(root + "/docs/sub/other.md", 1);
        write(root + "/docs/pic one.png", 3);
        write(root + "/secret.md", 1);
        // One link inside the folder points out of it and the other stays within, so a check on
        // the spelling of the path alone could not tell them apart.
        QFile::link(root + "/secret.md", root + "/docs/escape.md");
        QFile::link(root + "/docs/sub", root + "/docs/inside");
    }
    QTemporaryDir folder;
    QString root;
};

TEST_F(PreviewFilesTest, ResolvesOnlyPathsInsideTheDocumentsFolder) {
    const std::optional<QString> document = root + "/docs/readme.md";
    const struct {
        const char* path;
        const char* expected;  // relative to the temporary folder; nullptr: refused
    } cases[] = {
        {"sub/other.md", "/docs/sub/other.md"},
        {"./sub/../sub/other.md", "/docs/sub/other.md"},
        {"pic%20one.png", "/docs/pic one.png"},
        {"pic one.png", "/docs/pic one.png"},
        {"inside/other.md", "/docs/sub/other.md"},
        {"../secret.md", nullptr},
        {"sub/../../secret.md", nullptr},
        {"escape.md", nullptr},
        {"/etc/passwd", nullptr},
        {"file:secret.md", nullptr},
        {"c:/x.md", nullptr},
        {"missing.md", nullptr},
        {"bad%zzescape.md", nullptr},
        {"bad%ff.md", nullptr},
        {"trailing%2", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> resolved = PreviewFiles::local(document, QString::fromUtf8(c.path));
        // An accepted path comes back canonical: "inside/other.md" goes through the link and
        // yields "/docs/sub/other.md".
        if (c.expected) {
            EXPECT_EQ(resolved, root + QString::fromUtf8(c.expected)) << c.path;
        } else {
            EXPECT_EQ(resolved, std::nullopt) << c.path;
        }
    }
    EXPECT_EQ(PreviewFiles::local(std::nullopt, "sub/other.md"), std::nullopt) << "untitled documents resolve nothing";
}

TEST_F(PreviewFilesTest, PicturesUpToTheLimitBecomeDataUrls) {
    // The limit is inclusive: a picture of exactly that many bytes is read, one byte more gives
    // nothing.
    write(root + "/docs/limit.png", PreviewFiles::imageLimit);
    write(root + "/docs/over.png", PreviewFiles::imageLimit + 1);
    const std::optional<QString> atLimit = PreviewFiles::imageData(root + "/docs/limit.png");
    ASSERT_TRUE(atLimit);
    EXPECT_TRUE(atLimit->startsWith("data:image/png;base64,AAAA"));
    // Base64 writes 4 characters for 3 bytes. The sum is exact only while the limit is a multiple
    // of 3; otherwise padding would add one more group.
    EXPECT_EQ(atLimit->size(), QString("data:image/png;base64,").size() + PreviewFiles::imageLimit / 3 * 4);
    EXPECT_EQ(PreviewFiles::imageData(root + "/docs/over.png"), std::nullopt);
    EXPECT_EQ(PreviewFiles::imageData(root + "/docs/readme.md"), std::nullopt);
    EXPECT_EQ(PreviewFiles::imageData(root + "/docs/missing.png"), std::nullopt);
    EXPECT_EQ(PreviewFiles::imageData(root + "/docs"), std::nullopt);

    // The type comes from the suffix, whatever its case. A bare "png" has no suffix and so no
    // type.
    const struct {
        const char* path;
        const char* type;
    } types[] = {{"a.JPG", "jpeg"}, {"a.jpeg", "jpeg"}, {"a.png", "png"},   {"a.webp", "webp"},
                 {"a.gif", "gif"},  {"a.svg", nullptr}, {"a.bmp", nullptr}, {"png", nullptr}};
    for (const auto& t : types) {
        const std::optional<QString> type = PreviewFiles::imageType(t.path);
        EXPECT_EQ(type, t.type ? std::optional<QString>(t.type) : std::nullopt) << t.path;
    }
}

TEST(PreviewScriptTest, LiteralsAndNumbersReadBackExactly) {
    // The expected text is a raw string, so each backslash in it is a real character of the
    // script. U+2028 is escaped because JavaScript counts it as a line terminator.
    EXPECT_EQ(PreviewScript::literal(QString::fromUtf16(u"a\"b\\c\n\r\t\u2028\x01")), R"("a\"b\\c\n\r\t\u2028\u0001")");
    // Half of a surrogate pair has no valid UTF-8 form, so it must travel as an escape to survive.
    const QChar lone[] = {QChar(u'x'), QChar(char16_t(0xd83d)), QChar(u'y')};
    EXPECT_EQ(PreviewScript::literal(QString(lone, 3)), R"("x\ud83dy")");
    EXPECT_EQ(PreviewScript::number(0.0), "0");
    EXPECT_EQ(PreviewScript::number(0.25), "0.25");
    EXPECT_EQ(PreviewScript::number(1.0), "1");
    EXPECT_EQ(PreviewScript::number(0.1), "0.1");
}

TEST(PreviewScriptTest, ALineScrollNamesTheBlockOfThatSourceLine) {
    EXPECT_EQ(PreviewScript::lineScroll(0), "preview.scrollToLine(0)");
    // The line is larger than 32 bits can hold and must appear in full, without an exponent.
    EXPECT_EQ(PreviewScript::lineScroll(12345678901), "preview.scrollToLine(12345678901)");
}

}  // namespace
