// Availability and dispatch of the command table's rows, navigation, dates and the file commands.
#include <QDialog>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "CommandFixture.h"
#include "source/LineNumbers.h"

using EditorCore::TextRange;
using Kind = EditorAction::Kind;

namespace {

// Checks which commands are available, why the others are not, and what the available ones do to a
// window. Items are found by title, validated against the window's source view and then performed,
// with results read from the text, selections, clipboard, mode or current tab. The sweep over the
// whole command table uses state() to take a snapshot before and after each command, and
// closeDialogs() to clear what the command opened. Documents, clipboard and beeps are shared
// between the passes of that sweep, so it resets or re-reads them each time.
class Dispatch : public CommandFixture {
protected:
    // Everything a command can change that a person would notice.
    struct State {
        QString text;
        std::vector<TextRange> ranges;
        Mode mode;
        bool lineNumbers, spelling, softWrap, needsHTML;
        QString clipboard;
        // A count is enough, because the sweep only compares snapshots taken just before and just
        // after one command.
        size_t alerts;
        int dialogs;
        // The defaulted comparison covers each field, so a field added here takes part as soon as
        // state() fills it.
        bool operator==(const State&) const = default;
    };

    State state(EditorWindow* window) const {
        int dialogs = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(widget) && widget->isVisible()) ++dialogs;
        // The values fill State by position, so their order must follow the declaration of its
        // fields.
        return {window->string(),
                window->text()->editingRanges(),
                window->mode(),
                window->text()->lineNumbersVisible(),
                window->text()->spellChecking(),
                window->text()->softWrap(),
                window->previews().needsHTML(),
                QGuiApplication::clipboard()->text(),
                information.size(),
                dialogs};
    }

    static void closeDialogs() {
        // Dialogs are found among the application's top-level widgets, since a command hands none
        // back. Hidden ones are skipped, and reject() ends the visible ones as Cancel would.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
        settle();
    }

    // An untitled document whose file URL is a real file.
    EditorWindow* savedEditor(const QString& path) {
        // Opening for writing creates an empty file, so the path exists before the document points
        // to it.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EditorWindow* window = editor();
        // Only the URL is set; the file is not read through the controller.
        static_cast<MarkdownDocument*>(window->document())->setFileURL(QUrl::fromLocalFile(path));
        return window;
    }
};

TEST_F(Dispatch, UnavailableCommandsAreDisabledWithTheirReason) {
    struct Case {
        const char* title;
        const char* reason;
    };
    const Case cases[] = {
        {"Refresh Folder", "Open a folder first"},    {"Collapse All Folders", "Open a folder first"},
        {"Close Folder", "Open a folder first"},      {"Show in File Manager", "Open a file or folder first"},
        {"Copy Path", "Open a file or folder first"}, {"Copy File Name", "Save the document first"},
        {"Next Tab", "Open another tab first"},       {"Previous Tab", "Open another tab first"},
    };
    // This window has no folder, no file and no second tab, which is what the reasons below refer
    // to.
    EditorWindow* window = editor(QStringLiteral("text"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QAction* command = extra(QString::fromUtf8(c.title));
        ASSERT_NE(command, nullptr);
        QString reason;
        EXPECT_FALSE(enabled(command, window, &reason));
        EXPECT_EQ(reason, QString::fromUtf8(c.reason));
        // Performing must agree with validating: a disabled item returns false instead of running.
        EXPECT_FALSE(run(command, window));
    }
    EXPECT_EQ(window->string(), QStringLiteral("text"));
}

TEST_F(Dispatch, AFileAndASecondTabMakeThemAvailable) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.md"));
    EditorWindow* window = savedEditor(path);
    for (const char* title : {"Show in File Manager", "Copy Path", "Copy File Name"})
        EXPECT_TRUE(enabled(extra(QString::fromUtf8(title)), window)) << title;
    ASSERT_TRUE(run(extra(QStringLiteral("Copy Path")), window));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
    ASSERT_TRUE(run(extra(QStringLiteral("Copy File Name")), window));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("notes.md"));

    // Passing the first window puts the new editor in its tab group. With two tabs, going back
    // from the second lands on the first.
    EditorWindow* second = editor(QString(), window);
    EXPECT_TRUE(enabled(extra(QStringLiteral("Previous Tab")), second));
    ASSERT_TRUE(run(extra(QStringLiteral("Previous Tab")), second));
    EXPECT_EQ(window->window()->tabGroup()->current(), window->window());
}

// No row of the table may do nothing: each is disabled with a reason, or changes something a person sees, with the
// caret inside a word or with a selection across several lines.
TEST_F(Dispatch, EveryCommandIsPerformedOrDisabledWithAReason) {
    // Gives commands something to act on: trailing spaces, a repeated line, indents, an escape, an
    // open task, emphasis, a repeated word and two headings.
    const QString text = QStringLiteral(
        "# Title\n"
        "B line  \n"
        "a line\n"
        "a line\n"
        "    spaced\n"
        "\ttabbed \\* x\n"
        "- [ ] task\n"
        "foo *x* foo\n"
        "## End\n");
    // One past the start of the first "foo", so the caret is inside a word.
    const TextRange caret{static_cast<qint64>(text.indexOf("foo *")) + 1, 0};
    // Offset 8 is the start of "B line", just after the eight characters of "# Title" and its
    // newline. The range ends after the first "foo", so it stops in the middle of a line.
    const TextRange lines{8, static_cast<qint64>(text.indexOf("foo *")) + 3 - 8};
    QGuiApplication::clipboard()->setText(QStringLiteral("https://example.com"));
    // Pins the size of the table: adding or removing a row stops the test here until the number is
    // updated.
    ASSERT_EQ(ExtraCommand::all().size(), 69);
    for (const ExtraCommand& row : ExtraCommand::all()) {
        SCOPED_TRACE(row.title.toStdString());
        QAction* command = extra(row.title);
        ASSERT_NE(command, nullptr);
        // Gathered over both selections, so a row passes when either of them shows an effect or a
        // reason for being disabled.
        bool changed = false;
        for (const TextRange& selected : {caret, lines}) {
            EditorWindow* window = editor(text);
            select(window, {selected});
            QString reason;
            if (!enabled(command, window, &reason)) {
                EXPECT_FALSE(reason.isEmpty());
                changed = true;
            } else {
                const State before = state(window);
                const int beepsBefore = beeps;
                EXPECT_TRUE(run(command, window));
                settle();
                changed = changed || !(state(window) == before);
                // A beep is not an accepted effect: an enabled command that only sounds the alert
                // fails.
                EXPECT_EQ(beeps, beepsBefore);
            }
            // Dialogs go first, then the documents, and the clipboard last, because copy commands
            // replace it. The next pass then starts with a link to paste and sees a copy as a
            // change.
            closeDialogs();
            MarkdownDocumentController::shared().closeAll();
            settle();
            QGuiApplication::clipboard()->setText(QStringLiteral("https://example.com"));
        }
        EXPECT_TRUE(changed);
    }
}

TEST_F(Dispatch, HeadingAndTaskNavigationWrapsAround) {
    const QString text = QStringLiteral("intro\n# A\n- [ ] one\n- [x] done\n## B\n1. [ ] two\ntail");
    struct Case {
        const char* title;
        qint64 from;
        qint64 to;
    };
    // The headings are at 6 and 31, the open tasks at 10 and 36. Going forward from 10 must
    // therefore pass the finished task at 20.
    const qint64 a = text.indexOf("# A"), b = text.indexOf("## B");
    const qint64 one = text.indexOf("- [ ] one"), two = text.indexOf("1. [ ]");
    const Case cases[] = {
        {"Next Heading", 0, a},
        {"Next Heading", a + 2, b},
        {"Next Heading", b, a},  // past the last: the first
        {"Previous Heading", b, a},
        {"Previous Heading", a, b},  // before the first: the last
        {"Next Incomplete Task", one, two},
        {"Next Incomplete Task", two + 3, one},
        {"Previous Incomplete Task", 0, two},
        {"Previous Incomplete Task", two, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " from " + std::to_string(c.from));
        EditorWindow* window = editor(text);
        // A start on a target does not count as a hit: from the heading at 31, "Next Heading" goes
        // to 6.
        select(window, {{c.from, 0}});
        ASSERT_TRUE(run(extra(QString::fromUtf8(c.title)), window));
        EXPECT_EQ(window->text()->primarySelection(), (TextRange{c.to, 0}));
    }
}

TEST_F(Dispatch, NavigationWithNothingToGoToSoundsTheAlert) {
    // Nothing here is a target: the task is done, and the last line has no space after its "#".
    EditorWindow* window = editor(QStringLiteral("plain\n- [x] done\n#not a heading"));
    select(window, {{3, 0}});
    for (const char* title : {"Next Heading", "Previous Incomplete Task"}) {
        ASSERT_TRUE(run(extra(QString::fromUtf8(title)), window));
        EXPECT_EQ(window->text()->primarySelection(), (TextRange{3, 0}));
    }
    // One beep for each command, which still counts as performed and leaves the caret at 3.
    EXPECT_EQ(beeps, 2);
}

TEST_F(Dispatch, DatesHaveWesternDigitsWhateverTheLocale) {
    // A default-constructed QLocale holds the current default, kept so that it can be put back at
    // the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    struct Case {
        const char* title;
        const char* pattern;
    };
    // Without the Unicode properties option, \d matches ASCII digits only, so Arabic-Indic digits
    // would fail these patterns.
    const Case cases[] = {{"Current Date", R"(^\d{4}-\d{2}-\d{2}$)"},
                          {"Current Time", R"(^\d{2}:\d{2}$)"},
                          {"Date and Time", R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}$)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EditorWindow* window = editor();
        // Starting in reading mode shows that the insertion also moves the window to split mode.
        window->setMode(Mode::reading, false);
        ASSERT_TRUE(run(extra(QString::fromUtf8(c.title)), window));
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.pattern)).match(window->string()).hasMatch())
            << window->string().toStdString();
        EXPECT_EQ(window->mode(), Mode::split);
    }
    QLocale::setDefault(previous);
}

TEST_F(Dispatch, PlainInsertionsTypeTheDocumentsNewlineAtEveryCaret) {
    EditorWindow* window = editor(QStringLiteral("a\r\nb"));
    // The carets are before the CRLF and at the end of the text. Both offsets refer to the text
    // before the edit, and each caret gets two spaces and a CRLF.
    select(window, {{1, 0}, {4, 0}});
    ASSERT_TRUE(run(extra(QStringLiteral("Hard Line Break")), window));
    EXPECT_EQ(window->string(), QStringLiteral("a  \r\n\r\nb  \r\n"));
}

TEST_F(Dispatch, CopyingHtmlFromSourceRendersBesideIt) {
    EditorWindow* window = editor(QStringLiteral("# Title"));
    window->setMode(Mode::source, false);
    ASSERT_TRUE(run(extra(QStringLiteral("Copy Rendered HTML")), window));
    EXPECT_EQ(window->mode(), Mode::split);
    // Checks that HTML has been requested rather than what is on the clipboard, as the test does
    // not wait for rendering.
    EXPECT_TRUE(window->previews().needsHTML());
    EXPECT_NE(window->preview(), nullptr);
}

TEST_F(Dispatch, TogglesFlipTheirViewState) {
    EditorWindow* window = editor(QStringLiteral("text"));
    // The starting values are read first, so the test holds whichever way the view begins.
    const bool numbers = window->text()->lineNumbersVisible();
    const bool wrapping = window->text()->softWrap();
    ASSERT_TRUE(run(extra(QStringLiteral("Toggle Line Numbers")), window));
    ASSERT_TRUE(run(extra(QStringLiteral("Toggle Word Wrap")), window));
    EXPECT_EQ(window->text()->lineNumbersVisible(), !numbers);
    EXPECT_EQ(window->text()->softWrap(), !wrapping);
    ASSERT_TRUE(run(extra(QStringLiteral("Toggle Word Wrap")), window));
    EXPECT_EQ(window->text()->softWrap(), wrapping);
}

}  // namespace
