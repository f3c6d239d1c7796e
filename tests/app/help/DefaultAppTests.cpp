#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/DefaultApp.h"

namespace {

constexpr const char* id = "org.quillory.Quillory";

struct Call {
    QString program;
    QStringList arguments;
};

class DefaultAppTest : public ::testing::Test {
protected:
    DefaultApp::CommandRunner recorder(DefaultApp::CommandResult result) {
        return [this, result](const QString& program, const QStringList& arguments) {
            calls.push_back({program, arguments});
            return result;
        };
    }
    QString userFolder() const { return root.filePath("user/applications"); }
    QString systemFolder() const { return root.filePath("system/applications"); }

    QTemporaryDir root;
    std::vector<Call> calls;
};

TEST_F(DefaultAppTest, AMissingEntryIsWrittenForTheUserThenEveryMarkdownTypeIsAssigned) {
    const DefaultApp app(id, "/opt/Quillory build/quillory", {userFolder(), systemFolder()}, recorder({true, 0, {}}));
    EXPECT_FALSE(app.makeDefault());

    QFile entry(userFolder() + "/org.quillory.Quillory.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("\nExec=\"/opt/Quillory build/quillory\" %F\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nMimeType=text/markdown;text/x-markdown;\n")) << text.toStdString();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].program, "xdg-mime");
    EXPECT_EQ(calls[0].arguments, (QStringList{"default", "org.quillory.Quillory.desktop", "text/markdown"}));
    EXPECT_EQ(calls[1].arguments, (QStringList{"default", "org.quillory.Quillory.desktop", "text/x-markdown"}));

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {entry.fileName()});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
}

TEST_F(DefaultAppTest, AnInstalledEntryIsLeftAsItIs) {
    QDir().mkpath(systemFolder());
    QFile installed(systemFolder() + "/org.quillory.Quillory.desktop");
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.write("[Desktop Entry]\n");
    installed.close();

    const DefaultApp app(id, "/usr/bin/quillory", {userFolder(), systemFolder()}, recorder({true, 0, {}}));
    EXPECT_FALSE(app.makeDefault());
    EXPECT_FALSE(QFile::exists(userFolder() + "/org.quillory.Quillory.desktop"));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DefaultAppTest, FailuresSayWhatFailedAndWhy) {
    using Kind = DefaultApp::Failure::Kind;
    const DefaultApp missing(id, "/usr/bin/quillory", {userFolder()},
                             recorder({false, -1, "No such file or directory"}));
    const std::optional<DefaultApp::Failure> notRun = missing.makeDefault();
    ASSERT_TRUE(notRun);
    EXPECT_EQ(notRun->kind, Kind::commandNotStarted);
    EXPECT_EQ(notRun->subject, "xdg-mime");
    EXPECT_EQ(notRun->detail, "No such file or directory");
    EXPECT_EQ(calls.size(), 1u) << "stops at the first failure";

    const DefaultApp failing(id, "/usr/bin/quillory", {userFolder()},
                             recorder({true, 4, "xdg-mime: no write access\n"}));
    const std::optional<DefaultApp::Failure> failed = failing.makeDefault();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, Kind::commandFailed);
    EXPECT_EQ(failed->exitCode, 4);
    EXPECT_EQ(failed->detail, "xdg-mime: no write access");

    // A user folder that cannot be made (a file stands in its way) stops before xdg-mime runs.
    calls.clear();
    QFile blocker(root.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DefaultApp blocked(id, "/usr/bin/quillory", {root.filePath("blocked/applications")}, recorder({true, 0, {}}));
    const std::optional<DefaultApp::Failure> notSaved = blocked.makeDefault();
    ASSERT_TRUE(notSaved);
    EXPECT_EQ(notSaved->kind, Kind::entryNotSaved);
    EXPECT_EQ(notSaved->subject, root.filePath("blocked/applications"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(DefaultAppTest, TheRealRunnerReportsAProgramThatDoesNotExist) {
    const DefaultApp::CommandResult result = DefaultApp::runCommand("/nonexistent/xdg-mime", {"default"});
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.output.isEmpty());
}

TEST(DefaultAppExec, PathsAreQuotedAsTheDesktopEntryFormatWants) {
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/quillory", R"("/usr/bin/quillory")"},
        {"/home/me/My Apps/quillory", R"("/home/me/My Apps/quillory")"},
        {"/tmp/100%/quillory", R"("/tmp/100%%/quillory")"},
        {"/tmp/$HOME/quillory", R"("/tmp/\\$HOME/quillory")"},
        {"/tmp/a\"b/quillory", R"("/tmp/a\\"b/quillory")"},
        {"/tmp/a`b/quillory", R"("/tmp/a\\`b/quillory")"},
        {"/tmp/a\\b/quillory", R"("/tmp/a\\\\b/quillory")"},
        {"/tmp/문서/quillory", R"("/tmp/문서/quillory")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultApp::execArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
    }
}

}  // namespace
