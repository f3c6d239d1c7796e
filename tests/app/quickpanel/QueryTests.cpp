// Which mode answers a query, and the rows of Go to Heading and Go to Line.
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "quickpanel/DocumentResults.h"
#include "quickpanel/QuickModes.h"
#include "support/TestSupport.h"

namespace {

TEST(QuickModes, APrefixHandsTheRestOfAQueryToAnotherModeOnlyInQuickOpenAndThePalette) {
    // `panel` is the mode that is open, `answering` the mode that must take the query, and `text`
    // what that mode is given to search for.
    struct Case {
        QuickMode panel;
        const char* query;
        QuickMode answering;
        const char* text;
    };
    // Blanks around the query do not count: ">bold" and "> bold" both search for "bold", and a
    // query of blanks is an empty one. A lone ">" already belongs to the commands. In the
    // headings, shortcuts and contents modes the sign is not cut off but stays part of the text.
    const Case cases[] = {
        {QuickMode::files, ">bold", QuickMode::commands, "bold"},
        {QuickMode::files, "> bold", QuickMode::commands, "bold"},
        {QuickMode::files, ">", QuickMode::commands, ""},
        {QuickMode::files, "notes.md", QuickMode::files, "notes.md"},
        {QuickMode::commands, "@intro", QuickMode::headings, "intro"},
        {QuickMode::commands, ":12", QuickMode::lines, "12"},
        {QuickMode::commands, "#notes", QuickMode::contents, "notes"},
        {QuickMode::commands, "  \n ", QuickMode::commands, ""},
        {QuickMode::headings, "@intro", QuickMode::headings, "@intro"},
        {QuickMode::shortcuts, ">bold", QuickMode::shortcuts, ">bold"},
        {QuickMode::contents, "#tag", QuickMode::contents, "#tag"},
        // A prefix followed by a combining mark is another character: no prefix.
        {QuickMode::files, ">\u0301x", QuickMode::files, ">\u0301x"},
    };
    for (const Case& c : cases) {
        // The queries are decoded as UTF-8 because the combining mark takes more than one byte in
        // the literal.
        const QuickModes::Answer answer = QuickModes::answering(c.panel, QString::fromUtf8(c.query));
        EXPECT_EQ(answer.mode, c.answering) << c.query;
        EXPECT_EQ(answer.text, QString::fromUtf8(c.text)) << c.query;
    }
}

TEST(QuickModes, ModesAreNamedByTheirTitles) {
    // The way from mode to title and back only works while no two modes have the same title.
    for (const QuickMode mode : {QuickMode::commands, QuickMode::shortcuts, QuickMode::files, QuickMode::headings,
                                 QuickMode::lines, QuickMode::contents})
        EXPECT_EQ(QuickModes::fromTitle(QString::fromLatin1(QuickModes::title(mode))), mode);
    // The whole title has to match; with an ellipsis added it names no mode, and the answer is
    // empty instead of a nearest guess.
    EXPECT_EQ(QuickModes::fromTitle("Command Palette…"), std::nullopt);
    EXPECT_EQ(QuickModes::footerHint(QuickMode::shortcuts),
              "↑ ↓  Explore      Enter  Run      F2  Change      Esc  Close");
    EXPECT_EQ(QuickModes::footerHint(QuickMode::files), "↑ ↓  Navigate      Enter  Run      Esc  Close");
}

const QString document = "# Intro\n\ntext\n## Setup notes\r\nmore\n### Intro again\n";

TEST(DocumentResults, HeadingsAreFilteredInDocumentOrder) {
    const DocumentResults::Headings headings(document);
    QStringList titles;
    // The row's `keys` holds the heading's level, such as H3. The search ignores case: "intro"
    // finds both "Intro" headings.
    for (const QuickResult& row : headings.search("intro")) titles.append(row.title + " " + row.keys);
    EXPECT_EQ(titles, (QStringList{"Intro H1", "Intro again H3"}));
    EXPECT_EQ(headings.search("").size(), 3);
    EXPECT_TRUE(headings.search("@intro").isEmpty()) << "a literal @ is searched as it is";
    const QList<QuickResult> setup = headings.search("setup");
    ASSERT_EQ(setup.size(), 1);
    // The target is the start of the heading's line, at its # signs, not at the title behind them.
    EXPECT_EQ(std::get<QuickResult::Offset>(setup.first().target).offset, document.indexOf("## Setup"));
}

TEST(DocumentResults, ALineNumberIsOneRowAnythingElseSaysWhy) {
    struct Case {
        const char* query;
        const char* title;  // empty: no row
        const char* message;
    };
    const Case cases[] = {
        {"4", "Line 4", "No results"},    {"+1", "Line 1", "No results"},
        {"0", "", "Line not found"},      {"-3", "", "Line not found"},
        {"12abc", "", "Line not found"},  {"99", "", "Line not found"},
        {"", "", "Enter a line number…"}, {"99999999999999999999", "", "Line not found"},
    };
    for (const Case& c : cases) {
        const DocumentResults::Lines line = DocumentResults::line(document, c.query);
        EXPECT_EQ(line.message, QString::fromUtf8(c.message)) << c.query;
        // This has to be an ASSERT, since the row is read with first() below, which needs a list
        // that is not empty.
        ASSERT_EQ(line.rows.size(), *c.title ? 1 : 0) << c.query;
        if (*c.title) {
            EXPECT_EQ(line.rows.first().title, c.title);
        }
    }
    const QuickResult four = DocumentResults::line(document, "4").rows.first();
    EXPECT_EQ(four.subtitle, "## Setup notes") << "the line's text, trimmed, without its terminator";
    EXPECT_EQ(std::get<QuickResult::Offset>(four.target).offset, document.indexOf("## Setup"));
}

}  // namespace
