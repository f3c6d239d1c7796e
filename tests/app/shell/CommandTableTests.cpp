#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "ShellTestSupport.h"
#include "shell/Application.h"
#include "shell/Block.h"
#include "shell/ExtraCommand.h"
#include "shell/MainMenu.h"

namespace {

using Kind = EditorAction::Kind;
using Line = EditorCore::LineAction::Kind;

const ExtraCommand* row(const QString& title) {
    for (const ExtraCommand& each : ExtraCommand::all()) {
        if (each.title == title) return &each;
    }
    return nullptr;
}

TEST(CommandTable, HasSixtyNineRowsWithTheHeadingsLast) {
    const QList<ExtraCommand>& all = ExtraCommand::all();
    ASSERT_EQ(all.size(), 69);
    EXPECT_EQ(&all, &ExtraCommand::all()) << "built once and shared";
    EXPECT_EQ(all[0].title, "New Markdown File…");
    EXPECT_EQ(all[62].title, "Document Statistics");
    for (int level = 1; level <= 6; ++level) {
        const ExtraCommand& heading = all[62 + level];
        EXPECT_EQ(heading.title, QStringLiteral("Heading %1").arg(level));
        EXPECT_EQ(heading.group, CommandGroup::format);
        EXPECT_EQ(heading.key, (KeyEquivalent{QString::number(level), Modifier::control | Modifier::command}));
        EXPECT_EQ(heading.action, EditorAction::line(EditorCore::LineAction::heading(level)));
    }
}

TEST(CommandTable, RowsKeepTheirKeysAndActions) {
    struct Case {
        const char* title;
        CommandGroup group;
        QString key;
        Modifiers modifiers;
        EditorAction action;
    };
    const QString up(QChar(KeyEquivalent::upArrow));
    const QString down(QChar(KeyEquivalent::downArrow));
    const Modifiers command = Modifier::command, shift = Modifier::shift, option = Modifier::option,
                    control = Modifier::control;
    const Case cases[] = {
        {"New Folder…", CommandGroup::folder, "", command, EditorAction::create(true)},
        {"Show in File Manager", CommandGroup::folder, "r", option | command, Kind::reveal},
        {"Select Line", CommandGroup::selection, "l", command, Kind::selectLine},
        {"Select Paragraph", CommandGroup::selection, "l", option | command, Kind::selectParagraph},
        {"Split Selection into Lines", CommandGroup::selection, "l", shift | command, Kind::splitCursors},
        {"Delete Lines", CommandGroup::lines, "k", shift | control, EditorAction::line(Line::remove)},
        {"Move Lines Up", CommandGroup::lines, up, option | command, EditorAction::line(Line::moveUp)},
        {"Move Lines Down", CommandGroup::lines, down, option | command, EditorAction::line(Line::moveDown)},
        {"Insert Line Above", CommandGroup::lines, "", shift | command, EditorAction::line(Line::insertAbove)},
        {"Lowercase", CommandGroup::edit, "u", option | command, EditorAction::convert(Conversion::lower)},
        {"Image", CommandGroup::format, "i", shift | command, EditorAction::wrap("![", "](image.png)")},
        {"Toggle Comment", CommandGroup::format, "/", control, EditorAction::line(Line::comment)},
        {"Plain Paragraph", CommandGroup::format, "0", control | command, EditorAction::line(Line::paragraph)},
        {"Beginning of Document", CommandGroup::go, up, command, Kind::first},
        {"Next Tab", CommandGroup::go, "]", shift | command, Kind::nextTab},
        {"Toggle Word Wrap", CommandGroup::view, "w", shift | option | command, Kind::wordWrap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const ExtraCommand* found = row(c.title);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->group, c.group);
        EXPECT_EQ(found->key, (KeyEquivalent{c.key, c.modifiers}));
        EXPECT_EQ(found->action, c.action);
    }
}

TEST(CommandTable, InsertsAreTheBlocksThenFivePlainInsertions) {
    const QList<ExtraCommand> inserts = ExtraCommand::inserts();
    ASSERT_EQ(inserts.size(), 15);
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(inserts[index].title, Block::all()[index].title);
        EXPECT_EQ(inserts[index].action, EditorAction::insertTemplate(index));
    }
    EXPECT_EQ(inserts[10].action, EditorAction::insert("\n\n---\n\n"));
    EXPECT_EQ(inserts[11].action, EditorAction::insert("  \n"));
    EXPECT_EQ(inserts[12].action, EditorAction(Kind::date));
    EXPECT_EQ(inserts[13].action, EditorAction(Kind::time));
    EXPECT_EQ(inserts[14].action, EditorAction(Kind::today));
    for (const ExtraCommand& insert : inserts) {
        EXPECT_EQ(insert.group, CommandGroup::format);
        EXPECT_EQ(insert.key, (KeyEquivalent{"", Modifier::command})) << insert.title.toStdString();
    }
}

TEST(CommandTable, BlockSelectionsOccurInTheirText) {
    ASSERT_EQ(Block::all().size(), 10);
    for (const Block& block : Block::all())
        EXPECT_TRUE(block.text.contains(block.selection)) << block.title.toStdString();
}

class PlacedCommands : public ::testing::Test {
protected:
    PlacedCommands() { application.makeMenu(); }
    Application application;
};

TEST_F(PlacedCommands, EveryRowSitsInTheMenuOfItsGroupCarryingItself) {
    const QMap<CommandGroup, QString> menuOf{
        {CommandGroup::folder, "File"}, {CommandGroup::edit, "Edit"},     {CommandGroup::selection, "Selection"},
        {CommandGroup::lines, "Lines"}, {CommandGroup::format, "Format"}, {CommandGroup::go, "Go"},
        {CommandGroup::view, "View"}};
    for (const ExtraCommand& command : ExtraCommand::all()) {
        SCOPED_TRACE(command.title.toStdString());
        QAction* item = findItem(findMenu(application.menus(), menuOf[command.group]), command.title);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->property("action").toString(), "performExtra:");
        EXPECT_EQ(ExtraCommand::of(item), command);
        EXPECT_EQ(item->shortcut(), command.key.keySequence());
    }
    const QList<QAction*> inserts = application.mainMenu().insert()->actions();
    ASSERT_EQ(inserts.size(), 15);
    for (int index = 0; index < inserts.size(); ++index) {
        EXPECT_EQ(ExtraCommand::of(inserts[index]), ExtraCommand::inserts()[index]);
    }
}

TEST_F(PlacedCommands, NoTwoItemsOfTheMenuBarShareTheirKeys) {
    QMap<QString, QString> owner;
    int withKeys = 0;
    forEachItem(application.menus(), [&](QMenu*, QAction* item) {
        if (item->shortcut().isEmpty()) return;
        ++withKeys;
        const QString keys = item->shortcut().toString();
        EXPECT_FALSE(owner.contains(keys))
            << keys.toStdString() << ": " << owner[keys].toStdString() << " and " << englishTitle(item).toStdString();
        owner.insert(keys, englishTitle(item));
    });
    EXPECT_GT(withKeys, 80);
}

TEST(KeyEquivalent, MapsTheRolesToThisPlatformsKeys) {
    struct Case {
        KeyEquivalent key;
        QKeySequence expected;
    };
    const Case cases[] = {
        {{"s", Modifier::command}, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {{"p", Modifier::shift | Modifier::command}, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {{QString(QChar(KeyEquivalent::upArrow)), Modifier::option | Modifier::command},
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up)},
        {{"g", Modifier::control}, QKeySequence(Qt::META | Qt::Key_G)},
        {{"/", Modifier::control}, QKeySequence(Qt::META | Qt::Key_Slash)},
        {{"]", Modifier::command}, QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
        {{"", Modifier::command}, QKeySequence()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key.keySequence(), c.expected) << c.key.chord().toStdString();
}

TEST(KeyEquivalent, ChordsUseTheSymbolsInTheirFixedOrder) {
    EXPECT_EQ((KeyEquivalent{"p", Modifier::shift | Modifier::command}.chord()), "⇧⌘P");
    EXPECT_EQ((KeyEquivalent{QString(QChar(KeyEquivalent::upArrow)), Modifier::option | Modifier::command}.chord()),
              "⌥⌘↑");
    EXPECT_EQ((KeyEquivalent{"/", Modifier::control}.chord()), "⌃/");
    EXPECT_EQ((KeyEquivalent{"w", Modifier::command | Modifier::option | Modifier::shift}.chord()), "⌥⇧⌘W");
    EXPECT_EQ((KeyEquivalent{"k", Modifier::shift | Modifier::control}.chord()), "⌃⇧K");
    EXPECT_EQ((KeyEquivalent{"", Modifier::command}.chord()), "");
}

}  // namespace
