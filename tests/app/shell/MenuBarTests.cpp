/*
 * Builds the application's real menus over a FakeDocumentController and checks them from several
 * sides: order and titles, command ids and shortcuts, the searchable catalog, and the submenus
 * rebuilt on opening. Triggered items and command line requests go through the Application to the
 * fake, whose lists and counters the tests then read. Menus are never popped up; tests emit
 * aboutToShow themselves to set off a rebuild.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>

#include "FakeDocumentController.h"
#include "ShellTestSupport.h"
#include "shell/Application.h"
#include "shell/CommandRegistry.h"
#include "shell/ExtraCommand.h"
#include "shell/MainMenu.h"
#include "shell/ResponderChain.h"

namespace {

// Lists a menu's items by English title, so the checks don't depend on the language shown; a
// separator appears as "-".
QStringList titles(const QMenu* menu) {
    QStringList result;
    for (const QAction* item : menu->actions()) result.append(item->isSeparator() ? "-" : englishTitle(item));
    return result;
}

class MenuBar : public ::testing::Test {
protected:
    MenuBar() {
        // The controller is handed over before the menus are built, and both members already exist
        // when this body runs.
        application.setDocumentController(&documents);
        application.makeMenu();
    }
    QMenu* menu(const QString& title) const { return findMenu(application.menus(), title); }

    Application application;
    FakeDocumentController documents;
};

TEST_F(MenuBar, MenusComeInOrder) {
    QStringList order;
    for (const QMenu* each : application.menus()) order.append(each->property("englishTitle").toString());
    EXPECT_EQ(order, (QStringList{"Quillory", "File", "Edit", "Selection", "Lines", "Format", "Go", "View", "Window",
                                  "Help"}));
    // The ampersand marks the letter pressed with Alt. File takes F, so Format uses its o and the
    // two menus don't compete for one key.
    EXPECT_EQ(menu("File")->title(), "&File");
    EXPECT_EQ(menu("Format")->title(), "F&ormat");
}

TEST_F(MenuBar, FixedItemsThenOneSeparatorThenTheExtraCommands) {
    EXPECT_EQ(titles(menu("Quillory")),
              (QStringList{"About Quillory", "Set as Default Markdown App…", "-", "Quit Quillory"}));
    // The first 14 entries, 0 to 13, end with the separator after the fixed items, so entry 14
    // below is the first extra command.
    EXPECT_EQ(titles(menu("File")).mid(0, 14),
              (QStringList{"New", "New Tab", "Open…", "Open Folder…", "Open Recent", "-", "Close", "Save…", "Save As…",
                           "Save All", "Revert to Saved…", "-", "Print Preview / Save PDF…", "-"}));
    EXPECT_EQ(titles(menu("File")).at(14), "New Markdown File…");
    EXPECT_EQ(titles(menu("Edit")).mid(0, 13),
              (QStringList{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All", "-", "Find…", "Find Next",
                           "Find Previous", "Find and Replace…", "-"}));
    EXPECT_EQ(titles(menu("Edit")).at(13), "Uppercase");
    EXPECT_EQ(titles(menu("Selection")).first(), "Select Word");
    EXPECT_EQ(titles(menu("Lines")).first(), "Duplicate Line or Selection");
    // These two menus have no fixed items, and so no separator before their extra commands.
    EXPECT_FALSE(titles(menu("Selection")).contains("-"));
    EXPECT_FALSE(titles(menu("Lines")).contains("-"));
    EXPECT_EQ(titles(menu("Format")).mid(0, 8),
              (QStringList{"Bold", "Italic", "Inline Code", "Link", "-", "Insert Block…", "Insert", "-"}));
    EXPECT_EQ(titles(menu("Go")).mid(0, 7), (QStringList{"Command Palette…", "Quick Open…", "Go to Heading…",
                                                         "Go to Line…", "Find in Folder…", "Document Outline", "-"}));
    EXPECT_EQ(titles(menu("View")).mid(0, 9), (QStringList{"Source", "Side by Side", "Reading", "-", "Zoom In",
                                                           "Zoom Out", "Actual Size", "Enter Full Screen", "-"}));
    EXPECT_EQ(titles(menu("Window")), (QStringList{"Minimize", "Zoom", "Bring All to Front"}));
    // No feedback portal is configured in the resources.
    EXPECT_EQ(titles(menu("Help")),
              (QStringList{"Keyboard Shortcuts…", "Draft Feedback…", "Open Example Document", "Third-Party Notices"}));
    int extras = 0;
    forEachItem(application.menus(), [&extras](QMenu*, QAction* item) { extras += ExtraCommand::of(item) ? 1 : 0; });
    // The 15 are the rows of the Insert submenu and the 69 are the extra commands elsewhere, 84 in
    // all. Adding an extra command changes this sum and the catalog size checked further down.
    EXPECT_EQ(extras, 69 + 15);
}

TEST_F(MenuBar, ItemsCarryTheIdOfTheirCommand) {
    struct Case {
        const char* menu;
        const char* title;
        CommandId command;
    };
    const Case cases[] = {{"Edit", "Find…", CommandId::find},
                          {"Edit", "Find Next", CommandId::findNext},
                          {"Edit", "Find Previous", CommandId::findPrevious},
                          {"Edit", "Find and Replace…", CommandId::findAndReplace},
                          {"Format", "Bold", CommandId::bold},
                          {"Format", "Link", CommandId::link},
                          {"View", "Source", CommandId::sourceMode},
                          {"View", "Reading", CommandId::readingMode},
                          {"Window", "Zoom", CommandId::zoomWindow},
                          {"Lines", "Join Lines", CommandId::extra}};
    for (const Case& c : cases) {
        QAction* item = findItem(menu(c.menu), c.title);
        ASSERT_NE(item, nullptr) << c.title;
        EXPECT_EQ(CommandRegistry::idOf(item), c.command) << c.title;
        EXPECT_EQ(CommandRegistry::of(item)->id, c.command) << c.title;
    }
    EXPECT_EQ(application.item(CommandId::zoomWindow), findItem(menu("Window"), "Zoom"));
    // Extra commands share the id extra, so finding one of them takes its kind as well.
    EXPECT_EQ(application.item(CommandId::extra, EditorAction::Kind::sidebar),
              findItem(menu("View"), "Toggle Sidebar"));
    EXPECT_EQ(findItem(menu("View"), "Side by Side")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
    EXPECT_EQ(findItem(menu("Go"), "Go to Line…")->shortcut(), QKeySequence(Qt::META | Qt::Key_G));
}

// An id names one command: the header buttons, the palette and the context menu find its item by it.
TEST(CommandRegistry, EveryIdHasARowOfItsOwn) {
    QSet<CommandId> ids;
    for (const CommandRow* row : CommandRegistry::rows()) {
        EXPECT_FALSE(ids.contains(row->id)) << row->title.toStdString();
        ids.insert(row->id);
    }
    // Ids that count up from 0 without a gap make extra + 1 of them. A command without a row, or
    // an id placed after extra, breaks the equality.
    EXPECT_EQ(ids.size(), static_cast<int>(CommandId::extra) + 1) << "extra is the last id";
}

TEST(CommandRegistry, AnItemMadeOtherwiseRunsNoCommand) {
    QAction plain;
    EXPECT_EQ(CommandRegistry::of(&plain), nullptr);
    plain.setProperty("command", 3);  // not an id, whatever its value
    EXPECT_EQ(CommandRegistry::idOf(&plain), std::nullopt);
    EXPECT_EQ(CommandRegistry::of(&plain), nullptr);
    // The same action, which had no row a moment ago, now resolves to the one for Copy.
    CommandRegistry::attach(&plain, CommandId::copy);
    EXPECT_EQ(CommandRegistry::of(&plain)->title, "Copy");
}

TEST_F(MenuBar, ApplicationItemsWorkWithNoWindowAndWindowItemsNeedOne) {
    // A bare widget that is no responder and has no parent, so a chain started from it reaches the
    // application alone.
    QWidget nowhere;
    for (const char* title : {"New", "Open…", "Save All"})
        EXPECT_EQ(application.chain().handler(findItem(menu("File"), title), &nowhere), &application) << title;
    for (const char* title : {"Save…", "Close", "New Tab"})
        EXPECT_EQ(application.chain().handler(findItem(menu("File"), title), &nowhere), nullptr) << title;

    findItem(menu("File"), "New")->trigger();
    EXPECT_EQ(documents.untitled, 1);
    findItem(menu("File"), "Open…")->trigger();
    EXPECT_EQ(documents.panels, 1);
    // Save All depends on hasEditedDocuments, which the fake answers from edited, false at first.
    // Setting that field is enough to make the trigger below go through.
    EXPECT_FALSE(application.chain().validate(findItem(menu("File"), "Save All"), &nowhere).enabled);
    documents.edited = true;
    findItem(menu("File"), "Save All")->trigger();
    EXPECT_EQ(documents.savedAll, 1);
}

TEST_F(MenuBar, EveryWindowShowsTheSameMenus) {
    QMainWindow first, second;
    QMenuBar* a = application.makeMenuBar(&first);
    QMenuBar* b = application.makeMenuBar(&second);
    ASSERT_EQ(a->actions().size(), 10);
    // The lists hold pointers, so equality means the very same QAction objects in both bars, not
    // equal copies. A change to an item therefore shows in every window's bar.
    EXPECT_EQ(a->actions(), b->actions());
    EXPECT_EQ(a->actions()[1]->menu(), menu("File"));
}

TEST_F(MenuBar, OpenRecentIsRebuiltEachTimeItOpens) {
    QMenu* recent = application.mainMenu().openRecent();
    // The submenu is filled on this signal, so it must be emitted after each change to the recent
    // list before the items are read.
    Q_EMIT recent->aboutToShow();
    EXPECT_EQ(titles(recent), QStringList{"Clear Menu"});

    documents.recent = {QUrl::fromLocalFile("/notes/b.md"), QUrl::fromLocalFile("/notes/a.md")};
    Q_EMIT recent->aboutToShow();
    // Two documents, a separator and Clear Menu make four entries.
    ASSERT_EQ(recent->actions().size(), 4);
    EXPECT_EQ(recent->actions()[0]->text(), "b.md");
    // The text is just the file name; the full path in the tool tip tells apart files of the same
    // name in different folders.
    EXPECT_EQ(recent->actions()[0]->toolTip(), "/notes/b.md");
    EXPECT_EQ(recent->actions()[1]->text(), "a.md");
    EXPECT_TRUE(recent->actions()[2]->isSeparator());
    EXPECT_EQ(englishTitle(recent->actions()[3]), "Clear Menu");
    EXPECT_TRUE(recent->actions()[3]->isEnabled());

    recent->actions()[1]->trigger();
    // Item 1 is a.md, the second in the list, so this also shows that each entry keeps its own
    // URL.
    EXPECT_EQ(documents.opened, QList<QUrl>{QUrl::fromLocalFile("/notes/a.md")});
    EXPECT_EQ(documents.lines, QList<std::optional<qint64>>{std::nullopt});

    recent->actions()[3]->trigger();
    EXPECT_TRUE(documents.recent.isEmpty());
    // Clearing empties the controller's list; the items already in the menu give way at the next
    // opening, where Clear Menu remains but is disabled.
    Q_EMIT recent->aboutToShow();
    EXPECT_EQ(titles(recent), QStringList{"Clear Menu"});
    EXPECT_FALSE(recent->actions()[0]->isEnabled()) << "nothing to clear";
}

TEST_F(MenuBar, CatalogHoldsEveryCommandButQuitArrangeAndSubmenus) {
    // The size expected below is 130. By menu the fixed items are Quillory 2, File 10, Edit 10,
    // Format 5, Go 6, View 7, Window 2 and Help 4, which makes 46; then come 69 extra commands and
    // 15 inserts.
    const QList<MenuCommand>& catalog = application.catalog();
    QStringList collected;
    for (const MenuCommand& command : catalog) collected.append(englishTitle(command.item));
    for (const char* absent : {"Quit Quillory", "Bring All to Front", "Open Recent", "Clear Menu", "Insert"}) {
        EXPECT_FALSE(collected.contains(absent)) << absent;
    }
    for (const char* present : {"About Quillory", "Minimize", "New", "Zoom", "Heading 6", "Keyboard Shortcuts…"}) {
        EXPECT_TRUE(collected.contains(present)) << present;
    }
    // The fixed items of each menu (without Quit, Open Recent, Insert and Bring All to Front), the extra
    // commands, then the Insert submenu.
    ASSERT_EQ(catalog.size(), 2 + 10 + 10 + 5 + 6 + 7 + 2 + 4 + 69 + 15);
    EXPECT_EQ(catalog.first().category, "Quillory");
    // The title key is the title in lower case.
    EXPECT_EQ(catalog.first().titleKey, "about quillory");
    // With 130 entries this runs from 115 to 129, so catalog entry 115 is compared with insert 0
    // and entry 129 with insert 14.
    for (int index = catalog.size() - 15; index < catalog.size(); ++index) {
        EXPECT_EQ(catalog[index].category, "Insert");
        EXPECT_EQ(ExtraCommand::of(catalog[index].item), ExtraCommand::inserts()[index - (catalog.size() - 15)]);
    }
}

TEST_F(MenuBar, KeywordsFindACommandByMenuTranslationSynonymAndKeys) {
    // Points into the catalog and is used after the loop, so the entries must outlive the
    // iteration.
    const MenuCommand* duplicate = nullptr;
    for (const MenuCommand& command : application.catalog()) {
        if (englishTitle(command.item) == "Duplicate Line or Selection") duplicate = &command;
    }
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->category, "Lines");
    // The words are in lower case, even the key in ⇧⌘d, whereas the shortcut for display below
    // keeps its capital D. Modifiers are found by symbol and by name, and "ctrl shift d" finds the
    // chord in words.
    for (const char* word : {"lines", "줄 또는 선택 영역 복제", "copy lines", "줄 복사", "⇧⌘d", "shift", "cmd",
                             "command", "ctrl", "ctrl shift d"}) {
        EXPECT_TRUE(duplicate->keywords.contains(QString::fromUtf8(word))) << word;
    }
    EXPECT_EQ(MenuCommand::shortcut(duplicate->item), "⇧⌘D");
}

TEST_F(MenuBar, ShortcutsRenderInSymbols) {
    EXPECT_EQ(MenuCommand::shortcut(findItem(menu("Lines"), "Move Lines Up")), "⌥⌘↑");
    EXPECT_EQ(MenuCommand::shortcut(findItem(menu("View"), "Toggle Word Wrap")), "⌥⇧⌘W");
    EXPECT_EQ(MenuCommand::shortcut(findItem(menu("Lines"), "Delete Lines")), "⌃⇧K");
    EXPECT_EQ(MenuCommand::shortcut(findItem(menu("Lines"), "Join Lines")), "⌘J");
    // An item without a shortcut gives an empty string.
    EXPECT_EQ(MenuCommand::shortcut(findItem(menu("Lines"), "Reverse Lines")), "");
}

TEST_F(MenuBar, AliasesAcceptEnglishOrKoreanTitles) {
    // The parts are the English title, the Korean title and the synonyms, joined by single spaces.
    EXPECT_EQ(MenuCommand::aliases("Toggle Task Done"),
              "Toggle Task Done 할 일 완료 표시 전환 checkbox todo 할 일 체크박스 완료");
    EXPECT_EQ(MenuCommand::aliases("할 일 완료 표시 전환"), MenuCommand::aliases("Toggle Task Done"));
    // With neither a translation nor synonyms the two joining spaces remain, hence the two at the
    // end.
    EXPECT_EQ(MenuCommand::aliases("Something Else"), "Something Else  ");
}

TEST_F(MenuBar, StartingWithNothingToOpenAsksForOneUntitledDocument) {
    // An empty request list creates an untitled document through newTab and asks for no file.
    application.open({});
    EXPECT_EQ(documents.untitled, 1);
    EXPECT_TRUE(documents.opened.isEmpty());
}

TEST_F(MenuBar, CommandLinePathsOpenInOrderAndPathsWithoutLinesTogether) {
    QTemporaryDir temporary;
    const QString root = temporary.path();
    QDir(root).mkdir("notes");
    // Opening for writing creates each file empty. They have to exist, because a missing file in
    // an existing folder is requested as a new file instead.
    for (const char* name : {"notes/a.md", "notes/b.md", "c.md"}) QFile(root + "/" + name).open(QIODevice::WriteOnly);
    const QUrl folder = QUrl::fromLocalFile(root + "/notes"), a = QUrl::fromLocalFile(root + "/notes/a.md"),
               b = QUrl::fromLocalFile(root + "/notes/b.md"), c = QUrl::fromLocalFile(root + "/c.md");
    application.open({{folder.toLocalFile(), std::nullopt},
                      {b.toLocalFile(), std::nullopt},
                      {a.toLocalFile(), 12},
                      {c.toLocalFile(), std::nullopt}});
    EXPECT_EQ(documents.opened, (QList<QUrl>{folder, b, a, c}));
    EXPECT_EQ(documents.lines, (QList<std::optional<qint64>>{std::nullopt, std::nullopt, 12, std::nullopt}));
    EXPECT_EQ(documents.batches, (QList<QList<QUrl>>{{folder, b}, {c}}));
    EXPECT_EQ(documents.untitled, 0);
}

// As Linux editors do from the command line: a file that does not exist yet, in a folder that does, opens empty
// and is written by its first save; in a folder that does not exist it is reported as any bad path.
TEST_F(MenuBar, ACommandLineFileThatDoesNotExistYetOpensAsANewFile) {
    QTemporaryDir temporary;
    const QString fresh = temporary.path() + "/new.md", nowhere = temporary.path() + "/missing/new.md";
    // The parent folder decides: that of fresh exists, so it goes to openNewFile and lands in
    // created, while nowhere takes the ordinary route and lands in opened.
    application.open({{fresh, std::nullopt}, {nowhere, std::nullopt}});
    EXPECT_EQ(documents.created, QList<QUrl>{QUrl::fromLocalFile(fresh)});
    EXPECT_EQ(documents.opened, QList<QUrl>{QUrl::fromLocalFile(nowhere)});
}

TEST_F(MenuBar, TheWindowMenuListsTheOpenWindows) {
    QWidget notes;
    // Qt replaces [*] with the modified mark in a title bar, so it must not reach the menu. The
    // single ampersand has to be doubled there, or the menu would take it for a shortcut mark.
    notes.setWindowTitle("Notes & Ideas[*]");
    notes.show();
    QMenu* window = menu("Window");
    Q_EMIT window->aboutToShow();
    Q_EMIT window->aboutToShow();  // rebuilt, not appended twice
    // Three fixed items, a separator and one window make five; a second append would give more.
    ASSERT_EQ(window->actions().size(), 5);
    EXPECT_TRUE(window->actions()[3]->isSeparator());
    EXPECT_EQ(window->actions()[4]->text(), "Notes && Ideas");
    notes.hide();
    // With no visible window left, the separator goes along with the entry.
    Q_EMIT window->aboutToShow();
    EXPECT_EQ(titles(window), (QStringList{"Minimize", "Zoom", "Bring All to Front"}));
}

TEST_F(MenuBar, RecentNamesShowTheirAmpersands) {
    documents.recent = {QUrl::fromLocalFile("/notes/R&D.md")};
    Q_EMIT application.mainMenu().openRecent()->aboutToShow();
    // Doubled as in the Window menu, so that R&D is shown with its ampersand and D does not become
    // a shortcut letter.
    EXPECT_EQ(application.mainMenu().openRecent()->actions()[0]->text(), "R&&D.md");
}

}  // namespace
