// Blocks, the outline, jumps to a source line and the inline wrappings, through the window's menus.
#include "CommandFixture.h"
#include "source/LineFlash.h"

using EditorCore::TextRange;

namespace {

class Blocks : public CommandFixture {};

// The block menu's item for block `index`.
QAction* blockItem(QMenu& menu, int index) {
    // Separators are skipped because a property that was never set reads as 0 and would pass for
    // block 0.
    for (QAction* item : menu.actions())
        if (!item->isSeparator() && item->property("tag").toInt() == index) return item;
    return nullptr;
}

TEST_F(Blocks, TheBlockMenuListsTheTenBlocksWithTheDiagramsApart) {
    EditorWindow* window = editor();
    const std::unique_ptr<QMenu> menu = window->blockMenu();
    QStringList titles;
    // Separators are listed as "-", so the test pins the divider's place as well as the titles.
    // The divider takes no index: Equation, right after it, is block 4.
    for (const QAction* item : menu->actions()) titles.append(item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(titles, (QStringList{"Flowchart", "Sequence Diagram", "State Diagram", "Pie Chart", "-", "Equation",
                                   "Table", "Task List", "Code Block", "Note", "Footnote"}));
}

TEST_F(Blocks, ABlockGoesInWithTheDocumentsNewlinesAndSelectsItsPlaceholder) {
    const QString flowchart =
        QStringLiteral("```mermaid\r\nflowchart LR\r\n  A[Input] --> B[Process] --> C[Output]\r\n```");
    struct Case {
        const char* name;
        QString text;
        TextRange selected;
        int block;
        QString expected;
        QString placeholder;
    };
    // The second case inserts at offset 5, the start of "two", and needs CR LF throughout. The
    // third replaces "sum", which is {2, 3}.
    const Case cases[] = {
        {"table into an empty LF document",
         "",
         {0, 0},
         5,
         "| Name | Value |\n| --- | ---: |\n| Item | 1 |\n\n",
         "Name"},
        {"flowchart between two CR LF lines",
         "one\r\ntwo\r\n",
         {5, 0},
         0,
         "one\r\n\r\n\r\n" + flowchart + "\r\n\r\ntwo\r\n",
         "Input"},
        {"equation over a selection", "a sum here", {2, 3}, 4, "a \n\n$$\nE = mc^2\n$$\n\n here", "E = mc^2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWindow* window = editor(c.text);
        // Starting in source mode makes the split mode expected below an effect of the insertion.
        window->setMode(Mode::source, false);
        select(window, {c.selected});
        const std::unique_ptr<QMenu> menu = window->blockMenu();
        blockItem(*menu, c.block)->trigger();
        EXPECT_EQ(window->string(), c.expected);
        // The placeholder is expected at its first occurrence: for the table "Name" at {2, 4}, for
        // the equation "E = mc^2" at {7, 8}.
        EXPECT_EQ(window->text()->primarySelection(),
                  (TextRange{c.expected.indexOf(c.placeholder), c.placeholder.size()}));
        EXPECT_EQ(window->mode(), Mode::split);  // the rendered block shows beside its source

        window->text()->undo();
        EXPECT_EQ(window->string(), c.text);
        // A single undo brings the old text back and empties the history, so the insertion is one
        // step.
        EXPECT_FALSE(window->text()->isUndoAvailable());
    }
}

TEST_F(Blocks, TheInsertSubmenuInsertsTheSameBlockFromReading) {
    EditorWindow* window = editor(QStringLiteral("text"));
    window->setMode(Mode::reading, false);
    select(window, {{4, 0}});
    ASSERT_TRUE(run(extra(QStringLiteral("Task List")), window));
    EXPECT_EQ(window->string(), QStringLiteral("text\n\n- [ ] Task\n- [ ] Next step\n\n"));
    // "text" and two newlines take six units and "- [ ] " six more, which puts "Task" at 12.
    EXPECT_EQ(window->text()->primarySelection(), (TextRange{12, 4}));
    EXPECT_EQ(window->mode(), Mode::split);
    // Focus moves to the source, so that typing replaces the selected placeholder at once.
    EXPECT_EQ(QApplication::focusWidget(), window->text());
}

TEST_F(Blocks, AnInsertionAfterTypingIsItsOwnUndoStep) {
    EditorWindow* window = editor();
    window->text()->setFocus();
    press(Qt::Key_A, QStringLiteral("a"));
    press(Qt::Key_B, QStringLiteral("b"));
    // Block 6 is the task list. It leaves "Task" selected, so the "c" typed next replaces that
    // word.
    window->insertTemplate(6);
    press(Qt::Key_C, QStringLiteral("c"));
    ASSERT_EQ(window->string(), QStringLiteral("ab\n\n- [ ] c\n- [ ] Next step\n\n"));
    // The first undo takes back only the "c" and the second only the block; the letters typed
    // before it remain.
    window->text()->undo();
    EXPECT_EQ(window->string(), QStringLiteral("ab\n\n- [ ] Task\n- [ ] Next step\n\n"));
    window->text()->undo();
    EXPECT_EQ(window->string(), QStringLiteral("ab"));
}

TEST_F(Blocks, TheOutlineIndentsByLevelAndGoesToTheHeading) {
    EditorWindow* window = editor(QStringLiteral("# One\ntext\n### Three & more\n## Two\n"));
    const std::unique_ptr<QMenu> menu = outlineOf(window);
    ASSERT_TRUE(menu);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    const QString em(QChar(0x2003));
    EXPECT_EQ(items[0]->text(), QStringLiteral("One"));
    // Each level below the first adds two em spaces, so level 3 gets four. The ampersand is
    // doubled because Qt reads a single one in a menu title as a shortcut marker.
    EXPECT_EQ(items[1]->text(), em.repeated(4) + QStringLiteral("Three && more"));
    EXPECT_EQ(items[2]->text(), em.repeated(2) + QStringLiteral("Two"));
    EXPECT_EQ(items[1]->property("indentationLevel").toInt(), 2);
    // The tag holds the heading's offset: 6 units for the first line, 5 for the second and 17 for
    // the third make 28.
    EXPECT_EQ(items[2]->property("tag").toLongLong(), 28);

    items[2]->trigger();
    EXPECT_EQ(window->text()->primarySelection(), (TextRange{28, 0}));
    EXPECT_TRUE(window->lineFlash().isShowing());
    EXPECT_TRUE(waitFor([window] { return !window->lineFlash().isShowing(); })) << "and fades";
}

TEST_F(Blocks, AHeadingChosenWhileReadingScrollsThePageToItsLineAndKeepsReading) {
    EditorWindow* window = editor(QStringLiteral("# One\r\ntext\r\n\r\n## Two\r\n"));
    window->setMode(Mode::reading, false);
    settle();
    // The fixture's preview stands in for the rendered page and records in lines the source lines
    // it is asked to show.
    auto* preview = dynamic_cast<BlankPreview*>(window->preview());
    ASSERT_TRUE(preview);
    select(window, {{2, 0}});
    const std::unique_ptr<QMenu> menu = outlineOf(window);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions()[1]->trigger();
    EXPECT_EQ(preview->lines, std::vector<int64_t>{3}) << "a CR LF ends one line";
    EXPECT_EQ(window->mode(), Mode::reading);
    EXPECT_EQ(window->text()->primarySelection(), (TextRange{2, 0})) << "the hidden source keeps its caret";
    EXPECT_FALSE(window->lineFlash().isShowing());

    window->goTo(9'999);  // a heading offset the text no longer reaches
    // The count is still 1, so the offset past the end caused no further scrolling.
    EXPECT_EQ(preview->lines.size(), 1u);
}

TEST_F(Blocks, AnOutlineWithoutHeadingsSaysSo) {
    // "#nor this" has no space after the marker and is therefore not a heading.
    EditorWindow* window = editor(QStringLiteral("no headings\n#nor this\n"));
    const std::unique_ptr<QMenu> menu = outlineOf(window);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("No headings in this document"));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
}

TEST_F(Blocks, EditingALineEntersTheBlockItOpens) {
    const QString text = QStringLiteral("Intro\r\n```swift\r\nprint()\r\n```\r\n$$\r\nx\r\n$$\r\n");
    struct Case {
        qint64 line;
        qint64 caret;
    };
    const Case cases[] = {{0, 0}, {1, 17}, {2, 17}, {3, 31}, {4, 35}, {99, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EditorWindow* window = editor(text);
        select(window, {{5, 0}});
        window->edit(c.line);
        EXPECT_EQ(window->text()->primarySelection(), (TextRange{c.caret, 0}));
    }
}

TEST_F(Blocks, InlineWrappingsToggleAroundEverySelection) {
    struct Case {
        CommandId command;
        QString expected;
        TextRange selected;
    };
    // The expected selection is still "docs", moved by the length of the opening marker: 2 for
    // bold, 1 for the others.
    const Case cases[] = {
        {CommandId::bold, "**docs** and **more**", {2, 4}},
        {CommandId::italic, "*docs* and *more*", {1, 4}},
        {CommandId::inlineCode, "`docs` and `more`", {1, 4}},
        {CommandId::link, "[docs](https://) and [more](https://)", {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EditorWindow* window = editor(QStringLiteral("docs and more"));
        // The two ranges cover "docs" and "more"; the first is the primary selection.
        select(window, {{0, 4}, {9, 4}});
        ASSERT_TRUE(run(item(c.command), window));
        EXPECT_EQ(window->string(), c.expected);
        EXPECT_EQ(window->text()->primarySelection(), c.selected);
        // Running the command again on the selections it left must remove both wrappings,
        // including the link's address part.
        ASSERT_TRUE(run(item(c.command), window));
        EXPECT_EQ(window->string(), QStringLiteral("docs and more"));
    }
}

}  // namespace
