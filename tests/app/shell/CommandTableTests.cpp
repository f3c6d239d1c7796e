/*
 * Checks the table of extra commands and then the menus that an Application builds from it.
 * ExtraCommand::all() and inserts() are the source; each item made from a row is expected to carry
 * that row, which ExtraCommand::of reads back. Several checks go by position, so a row that is
 * added or moved shifts the numbers here: the headings are looked up behind row 62, and a block
 * insertion by the index of its block. The last tests take KeyEquivalent by itself, in its two
 * forms: the QKeySequence that Qt matches and the chord written in symbols.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "ShellTestSupport.h"
#include "shell/Application.h"
#include "shell/Block.h"
#include "shell/CommandRegistry.h"
#include "shell/ExtraCommand.h"
#include "shell/MainMenu.h"

namespace {

using Kind = EditorAction::Kind;

TEST(CommandTable, HasSixtyNineRowsWithTheHeadingsLast) {
    const QList<ExtraCommand>& all = ExtraCommand::all();
    ASSERT_EQ(all.size(), 69);
    EXPECT_EQ(&all, &ExtraCommand::all()) << "built once and shared";
    EXPECT_EQ(all[0].title, "New Markdown File…");
    EXPECT_EQ(all[62].title, "Document Statistics");
    for (int level = 1; level <= 6; ++level) {
        // Heading 1 is row 63 and Heading 6 row 68, the last of the 69.
        const ExtraCommand& heading = all[62 + level];
        EXPECT_EQ(heading.title, QStringLiteral("Heading %1").arg(level));
        EXPECT_EQ(heading.group, CommandGroup::format);
        EXPECT_EQ(heading.key, (KeyEquivalent{QString::number(level), Modifier::super | Modifier::ctrl}));
        EXPECT_EQ(heading.action, EditorAction::line(EditorCore::LineAction::heading(level)));
    }
}

TEST(CommandTable, KeysAreOneLowerCaseCharacterOrNone) {
    for (const ExtraCommand& command : ExtraCommand::all()) {
        SCOPED_TRACE(command.title.toStdString());
        // The arrow keys fit this rule too, as each is a single QChar.
        EXPECT_LE(command.key.key.size(), 1);
        EXPECT_EQ(command.key.key, command.key.key.toLower());
        EXPECT_FALSE(command.key.modifiers == Modifiers()) << "an empty modifier set: not even Ctrl";
    }
}

TEST(CommandTable, EveryActionWithoutAPayloadHasExactlyOneRow) {
    QMap<Kind, int> rows;
    // This relies on the order of the enum: kinds up to and including `create` are left out of the
    // count.
    for (const ExtraCommand& command : ExtraCommand::all())
        if (command.action.kind() > Kind::create) ++rows[command.action.kind()];
    // The loop runs over the enum's values, so a new kind placed between these two needs a row in
    // the table, while one placed after wordWrap is not checked.
    for (int kind = static_cast<int>(Kind::sidebar); kind <= static_cast<int>(Kind::wordWrap); ++kind) {
        // The date and time insertions live in the Insert submenu only.
        const bool inserted = kind == static_cast<int>(Kind::date) || kind == static_cast<int>(Kind::time) ||
                              kind == static_cast<int>(Kind::today);
        // value() gives 0 for a kind that was never counted, so a missing row fails here just as a
        // double one does.
        EXPECT_EQ(rows.value(static_cast<Kind>(kind)), inserted ? 0 : 1) << kind;
    }
}

// The chords several commands share tell them apart by their modifiers alone.
TEST(CommandTable, AChordNamesOneCommand) {
    // Joins the titles of all the commands that have the chord. Two owners come out as "A, B" and
    // none as an empty string, so either case fails the comparison with a single title.
    const auto owner = [](const QString& chord) {
        QStringList titles;
        for (const ExtraCommand& command : ExtraCommand::all())
            if (command.key.chord() == chord) titles << command.title;
        return titles.join(", ");
    };
    struct Case {
        const char* chord;
        const char* title;
    };
    // L and K appear with several sets of modifiers, since those are the chords most easily mixed
    // up when one is changed.
    const Case cases[] = {{"⌘↑", "Beginning of Document"},
                          {"⌥⌘↑", "Move Lines Up"},
                          {"⌃/", "Toggle Comment"},
                          {"⌃⌘0", "Plain Paragraph"},
                          {"⌃⌘1", "Heading 1"},
                          {"⌘L", "Select Line"},
                          {"⌥⌘L", "Select Paragraph"},
                          {"⇧⌘L", "Split Selection into Lines"},
                          {"⌃⌘L", "Toggle Line Numbers"},
                          {"⌃⇧K", "Delete Lines"},
                          {"⇧⌘K", "Toggle Task Done"},
                          {"⌥⌘K", "Paste URL as Link"}};
    for (const Case& c : cases) EXPECT_EQ(owner(QString::fromUtf8(c.chord)), QString::fromUtf8(c.title)) << c.chord;
}

TEST(CommandTable, InsertsAreTheBlocksThenFivePlainInsertions) {
    const QList<ExtraCommand> inserts = ExtraCommand::inserts();
    ASSERT_EQ(inserts.size(), 15);
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(inserts[index].title, Block::all()[index].title);
        // The action stores only the block's index, so the insertions must keep the order of
        // Block::all(), or an item would insert another block than its title says.
        EXPECT_EQ(inserts[index].action, EditorAction::insertTemplate(index));
    }
    // The empty line before the dashes matters in Markdown: directly under a line of text, ---
    // would turn that text into a heading.
    EXPECT_EQ(inserts[10].action, EditorAction::insert("\n\n---\n\n"));
    // Two spaces before the line end are Markdown's hard line break.
    EXPECT_EQ(inserts[11].action, EditorAction::insert("  \n"));
    EXPECT_EQ(inserts[12].action, EditorAction(Kind::date));
    EXPECT_EQ(inserts[13].action, EditorAction(Kind::time));
    EXPECT_EQ(inserts[14].action, EditorAction(Kind::today));
    for (const ExtraCommand& insert : inserts) {
        EXPECT_EQ(insert.group, CommandGroup::format);
        // The key is empty, so the modifier alone gives no shortcut; these items are reached
        // through their menu.
        EXPECT_EQ(insert.key, (KeyEquivalent{"", Modifier::ctrl})) << insert.title.toStdString();
    }
}

TEST(CommandTable, BlockSelectionsOccurInTheirText) {
    ASSERT_EQ(Block::all().size(), 10);
    // A block without a selection passes as well, since every string contains the empty one.
    for (const Block& block : Block::all())
        EXPECT_TRUE(block.text.contains(block.selection)) << block.title.toStdString();
}

// The menu is made in the constructor and no document controller is set; the placement of the
// commands can be checked without one.
class PlacedCommands : public ::testing::Test {
protected:
    PlacedCommands() { application.makeMenu(); }
    Application application;
};

TEST_F(PlacedCommands, EveryRowSitsInTheMenuOfItsGroupCarryingItself) {
    // Each group used in the table needs an entry here. The map is const, so looking up a missing
    // group gives an empty menu name and adds nothing.
    const QMap<CommandGroup, QString> menuOf{
        {CommandGroup::folder, "File"}, {CommandGroup::edit, "Edit"},     {CommandGroup::selection, "Selection"},
        {CommandGroup::lines, "Lines"}, {CommandGroup::format, "Format"}, {CommandGroup::go, "Go"},
        {CommandGroup::view, "View"}};
    for (const ExtraCommand& command : ExtraCommand::all()) {
        SCOPED_TRACE(command.title.toStdString());
        QAction* item = findItem(findMenu(application.menus(), menuOf[command.group]), command.title);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(CommandRegistry::idOf(item), CommandId::extra);
        // The whole row is compared, not just its title, so an item that carries another command's
        // action is caught.
        EXPECT_EQ(ExtraCommand::of(item), command);
        EXPECT_EQ(item->shortcut(), command.key.keySequence());
    }
    const QList<QAction*> inserts = application.mainMenu().insert()->actions();
    // actions() counts separators too, so 15 also means that the submenu has none, and the index
    // below fits both lists.
    ASSERT_EQ(inserts.size(), 15);
    for (int index = 0; index < inserts.size(); ++index) {
        EXPECT_EQ(ExtraCommand::of(inserts[index]), ExtraCommand::inserts()[index]);
    }
}

TEST_F(PlacedCommands, NoTwoItemsOfTheMenuBarShareTheirKeys) {
    QMap<QString, QString> owner;
    int withKeys = 0;
    forEachItem(application.menus(), [&](QMenu*, QAction* item) {
        // Items without a shortcut are skipped, as they would all share the empty string.
        if (item->shortcut().isEmpty()) return;
        ++withKeys;
        // shortcut() is the first chord of an item; further ones, as an item with several
        // shortcuts has, are not compared.
        const QString keys = item->shortcut().toString();
        EXPECT_FALSE(owner.contains(keys))
            << keys.toStdString() << ": " << owner[keys].toStdString() << " and " << englishTitle(item).toStdString();
        owner.insert(keys, englishTitle(item));
    });
    // Makes sure the walk really met items with shortcuts, without which the test would prove
    // nothing.
    EXPECT_GT(withKeys, 80);
}

TEST(KeyEquivalent, GivesTheKeysQtMatches) {
    struct Case {
        KeyEquivalent key;
        QKeySequence expected;
    };
    // `ctrl` becomes Qt::CTRL and `super` Qt::META. A modifier with an empty key gives an empty
    // sequence, so such a command has no shortcut.
    const Case cases[] = {
        {{"s", Modifier::ctrl}, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {{"p", Modifier::ctrl | Modifier::shift}, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {{QString(QChar(KeyEquivalent::upArrow)), Modifier::ctrl | Modifier::alt},
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up)},
        {{"g", Modifier::super}, QKeySequence(Qt::META | Qt::Key_G)},
        {{"/", Modifier::super}, QKeySequence(Qt::META | Qt::Key_Slash)},
        {{"]", Modifier::ctrl}, QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
        {{"", Modifier::ctrl}, QKeySequence()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key.keySequence(), c.expected) << c.key.chord().toStdString();
}

// The order is ⌃ ⌥ ⇧ ⌘ and then the key, with letters in upper case, however the modifiers were
// combined. Here ⌘ is `ctrl` and ⌃ is `super`, so ⌃⇧K needs the super key and not Ctrl.
TEST(KeyEquivalent, ChordsUseTheSymbolsInTheirFixedOrder) {
    EXPECT_EQ((KeyEquivalent{"p", Modifier::ctrl | Modifier::shift}.chord()), "⇧⌘P");
    EXPECT_EQ((KeyEquivalent{QString(QChar(KeyEquivalent::upArrow)), Modifier::ctrl | Modifier::alt}.chord()), "⌥⌘↑");
    EXPECT_EQ((KeyEquivalent{"/", Modifier::super}.chord()), "⌃/");
    EXPECT_EQ((KeyEquivalent{"w", Modifier::ctrl | Modifier::alt | Modifier::shift}.chord()), "⌥⇧⌘W");
    EXPECT_EQ((KeyEquivalent{"k", Modifier::super | Modifier::shift}.chord()), "⌃⇧K");
    EXPECT_EQ((KeyEquivalent{"", Modifier::ctrl}.chord()), "");
}

}  // namespace
