// The person's own chords: the file they live in, and the chords they are made from.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "shell/UserChords.h"

// An empty key means no chord and is printed as a word, so a failure never shows a blank.
inline void PrintTo(const KeyEquivalent& key, std::ostream* out) {
    *out << (key.key.isEmpty() ? std::string("(none)") : key.chord().toStdString());
}

namespace {

const QString up{QChar(KeyEquivalent::upArrow)};

TEST(KeyEquivalentOfKeys, MakesTheChordsAMenuItemCanCarry) {
    struct Case {
        QKeyCombination keys;
        std::optional<KeyEquivalent> expected;
    };
    // Key_Question comes without Shift, yet Shift is expected in the result, because the symbol
    // itself implies it. Arrows are decided key by key: Up is accepted and Left is not, though
    // both come with Ctrl.
    const Case cases[] = {
        {Qt::CTRL | Qt::Key_J, KeyEquivalent{"j", Modifier::ctrl}},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Up, KeyEquivalent{up, Modifier::ctrl | Modifier::shift}},
        {Qt::ALT | Qt::Key_Return, KeyEquivalent{"\r", Modifier::alt}},
        // A shifted symbol is its key on the keyboard with Shift, as the keyboard map draws it.
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Greater, KeyEquivalent{".", Modifier::ctrl | Modifier::shift}},
        {Qt::META | Qt::Key_Question, KeyEquivalent{"/", Modifier::super | Modifier::shift}},
        // Without Ctrl, Alt or Super a key types; keys a menu item cannot carry.
        {QKeyCombination(Qt::Key_A), std::nullopt},
        {Qt::SHIFT | Qt::Key_A, std::nullopt},
        {Qt::CTRL | Qt::Key_F5, std::nullopt},
        {Qt::CTRL | Qt::Key_Space, std::nullopt},
        {Qt::CTRL | Qt::Key_Left, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyEquivalent::of(c.keys), c.expected) << QKeySequence(c.keys).toString().toStdString();
}

// The quillory subfolder does not exist until write makes it, so a test that saves without calling
// write also checks that save creates the folder.
class UserChordsFile : public ::testing::Test {
protected:
    QString path() const { return folder.filePath("quillory/shortcuts.json"); }
    void write(const QByteArray& bytes) const {
        QDir().mkpath(folder.filePath("quillory"));
        QFile file(path());
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both read as empty bytes.
    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(UserChordsFile, AChoiceIsWrittenReadablyAndReadBack) {
    UserChords chords(path());
    ASSERT_TRUE(chords.load()) << "no file is no choice";
    chords.choose("Move Lines Up", {up, Modifier::ctrl | Modifier::shift});
    chords.choose("Uppercase", {});
    ASSERT_TRUE(chords.save());
    const QJsonObject written = QJsonDocument::fromJson(read()).object();
    EXPECT_EQ(written.value("Move Lines Up").toString(), "Ctrl+Shift+Up");
    EXPECT_EQ(written.value("Uppercase").toString(), "");

    // A second object has only the file to go by, so these answers cannot come from the first
    // one's memory.
    UserChords again(path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.chosen("Move Lines Up"), (KeyEquivalent{up, Modifier::ctrl | Modifier::shift}));
    EXPECT_EQ(again.chosen("Uppercase"), KeyEquivalent{}) << "chosen: no chord";
    EXPECT_EQ(again.chosen("Join Lines"), std::nullopt) << "the default holds";
}

TEST_F(UserChordsFile, NamesAndChordsThisVersionDoesNotKnowAreKept) {
    // The three entries are a name that is not known, a known name with an unreadable chord, and
    // one that is fully understood. The first two must survive the save below as the text they
    // were.
    write(R"({"A Command Of Tomorrow": "Ctrl+Alt+Q", "Join Lines": "Hyper+Whatever", "Indent": "Alt+I"})");
    UserChords chords(path());
    ASSERT_TRUE(chords.load());
    EXPECT_EQ(chords.chosen("Join Lines"), std::nullopt) << "an unreadable chord is ignored";
    EXPECT_EQ(chords.chosen("Indent"), (KeyEquivalent{"i", Modifier::alt}));
    // Forgetting drops the entry from the file, whereas choosing an empty chord would leave it
    // there with an empty string.
    chords.forget("Indent");
    chords.choose("Outdent", {"o", Modifier::alt});
    ASSERT_TRUE(chords.save());
    const QJsonObject written = QJsonDocument::fromJson(read()).object();
    EXPECT_EQ(written.value("A Command Of Tomorrow").toString(), "Ctrl+Alt+Q");
    EXPECT_EQ(written.value("Join Lines").toString(), "Hyper+Whatever");
    EXPECT_FALSE(written.contains("Indent"));
    EXPECT_EQ(written.value("Outdent").toString(), "Alt+O");
}

TEST_F(UserChordsFile, AMalformedFileIsReportedAndNeverWrittenOver) {
    write("{ \"Join Lines\": ");
    UserChords chords(path());
    EXPECT_FALSE(chords.load());
    EXPECT_TRUE(chords.errorString().contains(path())) << chords.errorString().toStdString();
    // The failed load has to block the save even with a new choice pending, or the person's broken
    // but repairable text would be lost.
    chords.choose("Join Lines", {"j", Modifier::alt});
    EXPECT_FALSE(chords.save());
    EXPECT_EQ(read(), "{ \"Join Lines\": ");
}

TEST_F(UserChordsFile, AFileThatCannotBeWrittenSaysWhy) {
    write("{}");
    // The path runs through shortcuts.json, a regular file, as if it were a folder. Loading finds
    // nothing there, which counts as no choice, but no file can ever be created at that place.
    UserChords chords(folder.filePath("quillory/shortcuts.json/inside"));
    ASSERT_TRUE(chords.load());
    chords.choose("Join Lines", {"j", Modifier::alt});
    EXPECT_FALSE(chords.save());
    EXPECT_FALSE(chords.errorString().isEmpty());
}

}  // namespace
