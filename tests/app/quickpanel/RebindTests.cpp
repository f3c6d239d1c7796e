// Changing a command's shortcut from the keyboard shortcuts list, as a person does: select the command, F2, the
// new chord. The new chord runs the command at once; the freed one no longer does.
#include <QAbstractButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "PanelFixture.h"
#include "shell/CommandChords.h"
#include "shell/UserChords.h"
#include "window/EditorLayout.h"

namespace {

class Rebind : public PanelFixture {
protected:
    void SetUp() override {
        // The file goes before the base class sets anything up, so that choices left by an earlier
        // run cannot be read by what is started there.
        QFile::remove(UserChords::defaultPath());
        PanelFixture::SetUp();
        // Each question is recorded as message, line break and detail and is answered at once, so
        // no dialog waits for a person.
        Alerts::captureConfirmations([this](const QString& message, const QString& detail) {
            questions.append(message + "\n" + detail);
            return answer;
        });
    }
    void TearDown() override {
        // An empty function ends the capture. The one set before holds `this`, so it must not
        // outlive the test.
        Alerts::captureConfirmations({});
        PanelFixture::TearDown();
        QFile::remove(UserChords::defaultPath());
    }

    // Opens the keyboard shortcuts, selects the command `title` and gives it the chord pressed next.
    void rebind(EditorWindow* window, const QString& title, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->showPanel(QuickMode::shortcuts);
        type(window, title);
        ASSERT_FALSE(titles(window).isEmpty());
        // F2 changes the selected row, which after typing is the first one. If another command
        // came first, the chord would go to the wrong command.
        ASSERT_EQ(titles(window).first(), title);
        key_(Qt::Key_F2);
        ASSERT_TRUE(panel(window)->isChangingChord());
        key_(key, modifiers);
        // The change has to end whether the chord is taken, declined or refused; the tests use
        // this helper for all three.
        ASSERT_TRUE(waitFor([window] { return !panel(window)->isChangingChord(); }));
    }
    // In rebind the parameter `key` hides the inherited function of that name, so the function is
    // reached through this one.
    static void key_(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PanelFixture::key(key, modifiers);
    }
    QAction* lines(const QString& title) const { return extra(title); }
    // A missing file and a file without choices both give an empty object, so isEmpty() means that
    // no choice is stored, not that the file exists.
    static QJsonObject saved() {
        QFile file(UserChords::defaultPath());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    QStringList questions;
    // It is read when a question comes up, so a test can change it between two calls of rebind.
    bool answer = true;
};

TEST_F(Rebind, MoveLinesUpOnANewChordRunsFromTheKeyboardAndTheOldChordIsFree) {
    EditorWindow* window = editor("one\ntwo\nthree");
    rebind(window, "Move Lines Up", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(questions.isEmpty()) << "a free chord asks nothing";
    EXPECT_EQ(lines("Move Lines Up")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    EXPECT_EQ(titles(window, 1), QStringList{"Move Lines Up"}) << "the list still shows the command";
    // The list writes Ctrl as ⌘, so ⇧⌘↑ and the Ctrl+Shift+Up stored in the file are the same
    // chord.
    EXPECT_EQ(panel(window)->results().first().keys, "⇧⌘↑");
    EXPECT_EQ(saved().value("Move Lines Up").toString(), "Ctrl+Shift+Up");

    // The panel has to be closed first, so that the chord pressed next reaches the document.
    key_(Qt::Key_Escape);
    ASSERT_EQ(window->quickPanel(), nullptr);
    window->text()->selectRanges({{8, 0}});  // in "three"
    key_(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->string(), "one\nthree\ntwo");
    // Alt+Up was the command's chord until now. If it still worked, "three" would move up once
    // more, to the top.
    key_(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(window->string(), "one\nthree\ntwo") << "Alt+Up runs nothing now";
}

TEST_F(Rebind, AChordInUseOffersASwapAndADesktopChordAWarning) {
    EditorWindow* window = editor("a\nb");
    // The same chord is tried twice, first declined and then accepted, so a change made before the
    // question is answered would show.
    answer = false;
    rebind(window, "Move Lines Up", Qt::Key_J, Qt::ControlModifier);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith("Ctrl+J is the shortcut of “Join Lines”"))
        << questions.first().toStdString();
    EXPECT_TRUE(questions.first().contains("“Join Lines” gets Alt+Up instead."));
    EXPECT_EQ(lines("Move Lines Up")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up)) << "declined: nothing changed";

    answer = true;
    rebind(window, "Move Lines Up", Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(lines("Move Lines Up")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    // The swap hands over the chord that Move Lines Up held, Alt+Up, as the question said.
    EXPECT_EQ(lines("Join Lines")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));

    // The accepted swap asked a question too; without clearing the list the count below would
    // include it.
    questions.clear();
    answer = false;
    rebind(window, "Join Lines", Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(questions.size(), 1);
    // No command has to hold this chord for a question to come up: the desktop's use of it is
    // reason enough, and declining keeps the old chord.
    EXPECT_TRUE(questions.first().contains("Unicode entry")) << questions.first().toStdString();
    EXPECT_EQ(lines("Join Lines")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
}

TEST_F(Rebind, ShiftF2ResetsTheSelectedCommandAndAKeyWithoutModifiersIsRefused) {
    EditorWindow* window = editor();
    // The command starts away from its default, so the refusal can be seen to keep Alt+J and the
    // reset has something to undo.
    application.chords().assign(lines("Join Lines"), {"j", Modifier::alt});
    rebind(window, "Join Lines", Qt::Key_Q, Qt::NoModifier);
    // A refusal is a notice and not a question, so it is found in `information` and not in
    // `questions`.
    ASSERT_EQ(information.size(), 1u);
    EXPECT_TRUE(information.front().startsWith("Q cannot be a shortcut")) << information.front().toStdString();
    EXPECT_EQ(lines("Join Lines")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_J));
    // The command is still selected after the refusal, so Shift+F2 needs no new search. Back at
    // Ctrl+J it has no entry in the file any more.
    key_(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(lines("Join Lines")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_TRUE(saved().isEmpty());
}

TEST_F(Rebind, TheHeaderButtonsToolTipsFollow) {
    EditorWindow* window = editor();
    QAction* palette = item(CommandId::commandPalette);
    // The button is looked up on each call by the start of its tooltip, since the part in brackets
    // is what changes. An empty string means that no button matched.
    const auto tip = [window] {
        for (QAbstractButton* button : window->layout().header()->findChildren<QAbstractButton*>())
            if (button->toolTip().startsWith("Command Palette")) return button->toolTip();
        return QString();
    };
    EXPECT_EQ(tip(), "Command Palette (Ctrl+Shift+P)");
    // The chord is assigned without the panel and without waiting afterwards: the tooltip must be
    // up to date when assign returns.
    ASSERT_TRUE(application.chords().assign(palette, {"p", Modifier::alt}));
    EXPECT_EQ(tip(), "Command Palette (Alt+P)");
}

}  // namespace
