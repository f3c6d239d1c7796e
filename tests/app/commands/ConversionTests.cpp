// Conversions, selection commands, document statistics and links from the clipboard.
#include "CommandFixture.h"

using EditorCore::TextRange;

namespace {

// Runs rows of the command table on real editor windows and compares the text, selections, undo
// state, recorded messages and beeps they leave. The tests take one path: editor() opens a window,
// select() sets its ranges, extra() finds the item by title, and run() validates and performs it
// through the responder chain. A true result from run() only shows that the item was enabled, so
// the effect is checked separately. Table-driven tests open a new window for each case, which
// keeps undo history and selections apart.
class Conversions : public CommandFixture {};

TEST_F(Conversions, AConversionOfTheWordAroundTheCaretIsOneUndoStep) {
    EditorWindow* window = editor(QStringLiteral("say hello there"));
    // Offset 6 is inside "hello", which starts at 4, so the empty selection has to widen to {4, 5}
    // before converting.
    select(window, {{6, 0}});
    ASSERT_TRUE(run(extra(QStringLiteral("Uppercase")), window));
    EXPECT_EQ(window->string(), QStringLiteral("say HELLO there"));
    EXPECT_EQ(window->text()->primarySelection(), (TextRange{4, 5}));
    window->text()->undo();
    EXPECT_EQ(window->string(), QStringLiteral("say hello there"));
    // One undo empties the history, so neither the widened selection nor the initial text may
    // count as a step.
    EXPECT_FALSE(window->text()->isUndoAvailable());
}

TEST_F(Conversions, AConversionThatChangesNothingRecordsNoUndoStep) {
    struct Case {
        const char* title;
        QString text;
    };
    // Each text already has the form its command produces, so the output equals the input.
    const Case cases[] = {{"Uppercase", "HELLO"},
                          {"Lowercase", "hello"},
                          {"Slugify Selection", "hello-world"},
                          {"Unescape Markdown", "plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EditorWindow* window = editor(c.text);
        select(window, {{0, c.text.size()}});
        ASSERT_TRUE(run(extra(QString::fromUtf8(c.title)), window));
        EXPECT_EQ(window->string(), c.text);
        EXPECT_FALSE(window->text()->isUndoAvailable());
        EXPECT_FALSE(window->isEdited());
    }
}

TEST_F(Conversions, EveryConversionActsOnEverySelection) {
    EditorWindow* window = editor(QStringLiteral("Hello World | a*b_[c]"));
    // The ranges cover "Hello World" and "a*b_[c]"; the " | " between them must stay untouched.
    select(window, {{0, 11}, {14, 7}});
    ASSERT_TRUE(run(extra(QStringLiteral("Uppercase")), window));
    // Works on the selections the first command left, so both ranges must survive a conversion.
    // Four characters gain a backslash.
    ASSERT_TRUE(run(extra(QStringLiteral("Escape Markdown")), window));
    EXPECT_EQ(window->string(), QStringLiteral("HELLO WORLD | A\\*B\\_\\[C\\]"));
    // One undo takes back the change in both ranges.
    window->text()->undo();
    EXPECT_EQ(window->string(), QStringLiteral("HELLO WORLD | A*B_[C]"));
    window->text()->undo();
    EXPECT_EQ(window->string(), QStringLiteral("Hello World | a*b_[c]"));
}

TEST_F(Conversions, SelectionCommandsShapeTheSelections) {
    struct Case {
        const char* title;
        std::vector<TextRange> before;
        std::vector<TextRange> after;
    };
    // "foo bar\n\nfoo baz foo\nlast"
    const Case cases[] = {
        {"Select Line", {{1, 0}}, {{0, 8}}},
        {"Select Line", {{0, 8}}, {{0, 9}}},
        {"Select Line", {{22, 1}}, {{21, 4}}},
        {"Select Word", {{5, 0}}, {{4, 3}}},
        {"Select Paragraph", {{12, 0}}, {{9, 16}}},
        {"Add Next Occurrence", {{1, 0}}, {{0, 3}}},
        {"Add Next Occurrence", {{9, 3}, {17, 3}}, {{0, 3}, {9, 3}, {17, 3}}},
        {"Select All Occurrences", {{1, 0}}, {{0, 3}, {9, 3}, {17, 3}}},
        {"Single Cursor", {{0, 3}, {9, 3}}, {{3, 0}}},
        {"Split Selection into Lines", {{4, 16}}, {{4, 3}, {9, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EditorWindow* window = editor(QStringLiteral("foo bar\n\nfoo baz foo\nlast"));
        select(window, c.before);
        ASSERT_TRUE(run(extra(QString::fromUtf8(c.title)), window));
        // Ranges are compared in text order. Splitting {4, 16} gives "bar" at 4 and the line at 9,
        // with nothing for the empty line at 8.
        EXPECT_EQ(window->text()->editingRanges(), c.after);
    }
}

// A CRLF pair counts as one character, and so does a letter with its combining accent: the third
// text has 3 + 2 + 3 = 8. Empty text still has one line.
TEST_F(Conversions, StatisticsCountWordsCharactersAndLines) {
    struct Case {
        QString text;
        const char* detail;
    };
    const Case cases[] = {{"", "0 words  ·  0 characters  ·  1 lines"},
                          {"a\r\nb", "2 words  ·  3 characters  ·  2 lines"},
                          {"e\u0301t\u00e9  two", "2 words  ·  8 characters  ·  1 lines"}};
    for (const Case& c : cases) {
        EditorWindow* window = editor(c.text);
        // Messages pile up across cases, so the list is emptied to make its front this case's
        // message.
        information.clear();
        ASSERT_TRUE(run(extra(QStringLiteral("Document Statistics")), window));
        ASSERT_EQ(information.size(), 1u);
        EXPECT_EQ(information.front(), QStringLiteral("Document Statistics\n") + QString::fromUtf8(c.detail));
    }
}

TEST_F(Conversions, PasteLinkTakesOnlyWebAndMailAddresses) {
    struct Case {
        QString copied;
        QString expected;  // empty: refused with the alert sound
    };
    const Case cases[] = {
        {"plain words", ""},
        {"ftp://example.com/file", ""},
        {"", ""},
        {"javascript:alert(1)", ""},
        {"  https://example.com/docs \n", "[docs](<https://example.com/docs>) and [more](<https://example.com/docs>)"},
        {"mailto:me@example.com", "[docs](<mailto:me@example.com>) and [more](<mailto:me@example.com>)"},
        {"https://example.com/a>b", ""},  // not a well-formed address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied.toStdString());
        EditorWindow* window = editor(QStringLiteral("docs and more"));
        select(window, {{0, 4}, {9, 4}});
        QGuiApplication::clipboard()->setText(c.copied);
        beeps = 0;
        // A refused address still returns true here: the command is enabled, and refuses by
        // sounding the alert and leaving the text alone.
        ASSERT_TRUE(run(extra(QStringLiteral("Paste URL as Link")), window));
        EXPECT_EQ(window->string(), c.expected.isEmpty() ? QStringLiteral("docs and more") : c.expected);
        EXPECT_EQ(beeps, c.expected.isEmpty() ? 1 : 0);
    }
}

}  // namespace
