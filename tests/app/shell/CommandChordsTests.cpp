// The chords of the menu commands with the person's own choices: swaps, resets, and choices read at start.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>

#include "FakeDocumentController.h"
#include "ShellTestSupport.h"
#include "shell/Application.h"
#include "shell/CommandChords.h"
#include "shell/MainMenu.h"

namespace {

const QString up{QChar(KeyEquivalent::upArrow)};

class CommandChordsTest : public ::testing::Test {
protected:
    // Choices on disk would change the chords the tests start from, so the file is removed before
    // as well as after each test.
    void SetUp() override { QFile::remove(UserChords::defaultPath()); }
    void TearDown() override { QFile::remove(UserChords::defaultPath()); }

    // The tests call this themselves instead of leaving it to SetUp, because one of them has to
    // write the choices file before the menu is made.
    void makeMenu() {
        application.setDocumentController(&documents);
        application.makeMenu();
    }
    QAction* item(const QString& menu, const QString& title) const {
        return findItem(findMenu(application.menus(), menu), title);
    }
    // Gives the chord in symbols, where ⌘ stands for Ctrl and ⌥ for Alt; a command without a key
    // gives an empty string.
    static QString chord(const QAction* item) { return KeyEquivalent::of(item).chord(); }
    static QJsonObject saved() {
        QFile file(UserChords::defaultPath());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    Application application;
    FakeDocumentController documents;
};

TEST_F(CommandChordsTest, AChordInUseIsSwappedAndEverythingThatShowsItFollows) {
    makeMenu();
    QAction* moveUp = item("Lines", "Move Lines Up");
    QAction* join = item("Lines", "Join Lines");
    // The swap changes two commands but must be announced once, after which everything that shows
    // chords can be read again.
    QSignalSpy changed(&application.chords(), &CommandChords::changed);
    ASSERT_TRUE(application.chords().assign(moveUp, {"j", Modifier::ctrl}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(chord(moveUp), "⌘J");
    EXPECT_EQ(moveUp->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_EQ(chord(join), "⌥↑") << "the holder takes the chord it gave up";
    EXPECT_EQ(join->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
    EXPECT_EQ(application.chords().holder({"j", Modifier::ctrl}), moveUp);
    // The catalog is read after the change. Its keywords spell a chord in lower-case words, "ctrl
    // j", and the words of the old chord must be gone, or the palette would still find the command
    // by it.
    for (const MenuCommand& command : application.catalog()) {
        if (command.item != moveUp) continue;
        EXPECT_TRUE(command.keywords.contains("ctrl j")) << "the palette finds it by its new chord";
        EXPECT_FALSE(command.keywords.contains("alt up"));
    }
    // Both commands are stored, the one that was assigned and the one that gave way, since both
    // are now away from their defaults.
    EXPECT_EQ(saved().value("Move Lines Up").toString(), "Ctrl+J");
    EXPECT_EQ(saved().value("Join Lines").toString(), "Alt+Up");

    // The default Alt+Up is held by Join Lines at this point, so the reset is a swap as well. It
    // gives Join Lines its own default Ctrl+J back, and both entries leave the file.
    ASSERT_TRUE(application.chords().reset(moveUp));
    EXPECT_EQ(chord(moveUp), "⌥↑");
    EXPECT_EQ(chord(join), "⌘J");
    EXPECT_TRUE(saved().isEmpty()) << "a chord back at its default is no choice";
}

TEST_F(CommandChordsTest, ResetAllGivesEveryCommandItsTableChordAndKeepsUnknownNames) {
    makeMenu();
    application.chords().assign(item("Lines", "Move Lines Up"), {"m", Modifier::alt});
    // An empty key takes the chord away. That is a choice like any other: the command counts as
    // changed although it has no chord to show.
    application.chords().assign(item("Edit", "Uppercase"), {});
    EXPECT_EQ(chord(item("Edit", "Uppercase")), "");
    EXPECT_TRUE(application.chords().isChanged(item("Edit", "Uppercase")));
    ASSERT_TRUE(application.chords().resetAll());
    EXPECT_EQ(chord(item("Lines", "Move Lines Up")), "⌥↑");
    EXPECT_EQ(chord(item("Edit", "Uppercase")), "⌘U");
    EXPECT_TRUE(saved().isEmpty());
}

TEST_F(CommandChordsTest, ChoicesAreReadAtStartAndWinOverADefaultOfTheSameChord) {
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(UserChords::defaultPath()).path());
    QFile file(UserChords::defaultPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three kinds of entry: a chord that is another command's default, a chord for a command that
    // also has a fixed one, and a name that no command has.
    file.write(R"({"Uppercase": "Ctrl+J", "Next Tab": "Alt+N", "Renamed Long Ago": "Ctrl+K"})");
    // Closing writes the buffered text to disk, which must happen before makeMenu reads the file.
    file.close();
    makeMenu();
    EXPECT_EQ(chord(item("Edit", "Uppercase")), "⌘J");
    // Join Lines loses its default Ctrl+J to the stored choice and gets nothing in exchange;
    // chords are only swapped when one is assigned.
    EXPECT_EQ(chord(item("Lines", "Join Lines")), "") << "no two commands share a chord";
    QAction* nextTab = item("Go", "Next Tab");
    EXPECT_EQ(chord(nextTab), "⌥N");
    // The chosen chord has to come first in the list, because shortcut() returns the first one;
    // the fixed Ctrl+Tab follows it.
    EXPECT_EQ(nextTab->shortcuts().first(), QKeySequence(Qt::ALT | Qt::Key_N));
    EXPECT_TRUE(nextTab->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Tab))) << "Ctrl+Tab stays";
    EXPECT_EQ(chord(item("Format", "Link")), "⌘K") << "the unknown name takes nothing";
    // Any assignment writes the file again. The entry of the unknown name has to survive that,
    // although no command uses it.
    application.chords().assign(item("Edit", "Lowercase"), {"l", Modifier::alt});
    EXPECT_EQ(saved().value("Renamed Long Ago").toString(), "Ctrl+K");
}

// The file names commands by their English titles: two items of one title would share a chord.
TEST_F(CommandChordsTest, EveryItemThatTakesAChordHasATitleOfItsOwn) {
    makeMenu();
    QSet<QString> seen;
    forEachItem(application.menus(), [&seen](QMenu*, QAction* item) {
        const QString title = englishTitle(item);
        // Items without a title or without the "command" property take no chord, so their titles
        // may repeat.
        if (title.isEmpty() || item->property("command").isNull()) return;
        EXPECT_FALSE(seen.contains(title)) << title.toStdString();
        seen.insert(title);
    });
    // Guards against a walk that finds nothing, in which case the check above would pass without
    // comparing a single title.
    EXPECT_GT(seen.size(), 100);
}

}  // namespace
