#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/Alerts.h"
#include "shell/HelpCommands.h"
#include "shell/Localization.h"

namespace {

struct Opened {
    QByteArray bytes;
    QString name;
};

// A data folder of its own, the commands' services recorded, and every alert answered and written down.
class HelpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        write("example/example-en.md", "# Example\n");
        write("example/example-ko.md", "# 예제\n");
        write("feedback/feedback-en.md", "# Feedback\n");
        write("feedback/feedback-ko.md", "# 피드백\n");
        write("Notices.txt", "notices\n");
        Alerts::capture([this](const QString& message, const QString& detail) { errors << message + " | " + detail; },
                        {});
        Alerts::captureInformation([this](const QString& message, const QString&) { information << message; }, {});
        Alerts::captureConfirmations([this](const QString& message, const QString&) {
            questions << message;
            return answer;
        });
    }
    void TearDown() override {
        Alerts::capture({}, {});
        Alerts::captureInformation({}, {});
        Alerts::captureConfirmations({});
    }

    void write(const QString& relative, const QByteArray& bytes) {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    HelpCommands commands(QStringList languages = {"en-US"}, std::optional<QUrl> portal = std::nullopt,
                          bool browserOpens = true) {
        return HelpCommands({
            [this](const QByteArray& bytes, const QString& name) {
                opened.push_back({bytes, name});
            },
            folder.path(),
            std::move(languages),
            std::move(portal),
            [this, browserOpens](const QUrl& url) {
                urls << url;
                return browserOpens;
            },
            [this] {
                ++defaultChanges;
                return defaultError;
            },
        });
    }

    QTemporaryDir folder;
    std::vector<Opened> opened;
    QList<QUrl> urls;
    QStringList errors, information, questions;
    bool answer = false;
    int defaultChanges = 0;
    QString defaultError;
};

TEST_F(HelpCommandsTest, TheDraftFollowsTheFirstLanguageTheInterfaceHas) {
    struct Case {
        QStringList languages;
        const char* draft;
    };
    const Case cases[] = {
        {{"ko-KR", "ko", "en"}, "feedback-ko"},
        {{"ko"}, "feedback-ko"},
        {{"en-US", "ko-KR"}, "feedback-en"},  // Korean listed second
        {{"en-GB"}, "feedback-en"},
        {{"de-DE"}, "feedback-en"},           // no translation: English
        {{"fr-FR", "ko-KR"}, "feedback-ko"},  // French is passed over, as by the interface
        {{}, "feedback-en"},                  // no preferred language at all
        {{"C"}, "feedback-en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpCommands::feedbackTemplate(c.languages), c.draft) << c.languages.join(u',').toStdString();
    }

    commands({"ko-KR", "en-US"}).draftFeedback(nullptr);
    commands({"en-US", "ko-KR"}).draftFeedback(nullptr);
    commands({}).draftFeedback(nullptr);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].bytes, "# 피드백\n");
    EXPECT_EQ(opened[0].name, "feedback-ko.md");
    EXPECT_EQ(opened[1].bytes, "# Feedback\n");
    EXPECT_EQ(opened[2].bytes, "# Feedback\n");
}

TEST_F(HelpCommandsTest, TheExampleOpensAsANewTemplateEachTimeInTheInterfacesLanguage) {
    const HelpCommands help = commands();
    help.showExample(nullptr);
    help.showExample(nullptr);
    commands({"ko-KR", "en-US"}).showExample(nullptr);
    ASSERT_EQ(opened.size(), 3u);
    for (const Opened& each : {opened[0], opened[1]}) {
        EXPECT_EQ(each.bytes, "# Example\n");
        EXPECT_EQ(each.name, "example-en.md");
    }
    EXPECT_EQ(opened[2].bytes, "# 예제\n");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HelpCommandsTest, MissingFilesDoNothingAndAnUnreadableTemplateSaysSo) {
    QDir(folder.path()).removeRecursively();
    const HelpCommands help = commands();
    help.showExample(nullptr);
    help.draftFeedback(nullptr);
    help.showNotices();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_TRUE(errors.isEmpty());

    QTemporaryDir other;
    const QString unreadable = other.filePath("example-en.md");
    QDir().mkpath(unreadable);  // a folder where the file should be cannot be read as one
    help.openTemplate(unreadable, nullptr);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("example-en.md")) << errors[0].toStdString();
}

TEST_F(HelpCommandsTest, FeedbackGoesToThePortalAndFallsBackToTheDraft) {
    const QUrl portal("https://quillory.feedback.example/");
    commands({"en"}, portal, true).showFeedback(nullptr);
    EXPECT_EQ(urls, QList<QUrl>{portal});
    EXPECT_TRUE(opened.empty()) << "the browser took the portal";

    commands({"en"}, portal, false).showFeedback(nullptr);
    ASSERT_EQ(opened.size(), 1u) << "the browser refused: the draft opens";
    EXPECT_EQ(opened[0].name, "feedback-en.md");

    urls.clear();
    commands({"en"}, std::nullopt, true).showFeedback(nullptr);
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(opened.size(), 2u) << "no portal: the draft opens";
}

TEST_F(HelpCommandsTest, TheNoticesOpenInTheDesktopsViewer) {
    commands().showNotices();
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(folder.filePath("Notices.txt"))});
    // A desktop with no viewer refuses; nothing else happens.
    commands({"en"}, std::nullopt, false).showNotices();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpCommandsTest, CancellingTheDefaultAppQuestionChangesNothing) {
    answer = false;
    commands().setDefault(nullptr);
    EXPECT_EQ(questions, QStringList{"Open Markdown files with Quillory?"});
    EXPECT_EQ(defaultChanges, 0);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(information.isEmpty());
}

TEST_F(HelpCommandsTest, TheDefaultAppChangeIsConfirmedOrItsFailureShown) {
    answer = true;
    commands().setDefault(nullptr);
    EXPECT_EQ(defaultChanges, 1);
    EXPECT_EQ(information, QStringList{"Quillory is now your default Markdown app."});
    EXPECT_TRUE(errors.isEmpty());

    information.clear();
    defaultError = "The command “xdg-mime” could not be run: No such file or directory.";
    commands().setDefault(nullptr);
    EXPECT_EQ(defaultChanges, 2);
    EXPECT_TRUE(information.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith(defaultError)) << errors[0].toStdString();
}

TEST_F(HelpCommandsTest, EveryAlertItShowsHasAKoreanText) {
    QStringList details;
    Alerts::captureConfirmations([&](const QString& message, const QString& detail) {
        questions << message;
        details << detail;
        return true;
    });
    commands().setDefault(nullptr);
    defaultError = "failed";
    commands().setDefault(nullptr);
    QTemporaryDir other;
    QDir().mkpath(other.filePath("x.md"));
    commands().openTemplate(other.filePath("x.md"), nullptr);

    QStringList shown = questions + details + information;
    for (const QString& error : errors) shown << error.section(" | ", 0, 0);
    EXPECT_EQ(shown.size(), 7);  // two questions with their details, the confirmation, two errors
    using Kind = DefaultApp::Failure::Kind;
    for (const DefaultApp::Failure& failure : {DefaultApp::Failure{Kind::entryNotSaved, "SUBJECT", "DETAIL"},
                                               DefaultApp::Failure{Kind::commandNotStarted, "SUBJECT", "DETAIL"},
                                               DefaultApp::Failure{Kind::commandFailed, "SUBJECT", "", 7},
                                               DefaultApp::Failure{Kind::commandFailed, "SUBJECT", "", -1}}) {
        shown << HelpCommands::describe(failure).replace("SUBJECT", "%1").replace("DETAIL", "%2").replace("7", "%2");
    }
    for (QString text : shown) {
        text.replace("x.md", "%1");
        EXPECT_FALSE(Localization::korean(text).isEmpty()) << text.toStdString();
    }
}

}  // namespace
