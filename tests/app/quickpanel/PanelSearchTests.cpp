// The rows each mode shows, the commands run from the panel, and the folder searches.
#include "PanelFixture.h"
#include "shell/CommandRegistry.h"

namespace {

using PanelSearch = PanelFixture;

// A menu item titled `title` that runs the registry's command `command`, or none.
QAction* synthetic(QObject* parent, const QString& title, std::optional<CommandId> command = std::nullopt) {
    // The parent owns the item and deletes it.
    auto* item = new QAction(title, parent);
    // The English title is kept as a property beside the visible text, which is where englishTitle
    // in the fixture reads it.
    item->setProperty("englishTitle", title);
    if (command) CommandRegistry::attach(item, *command);
    return item;
}

TEST_F(PanelSearch, AnEmptyPaletteListsRecentCommandsThenTheFeaturedOnesThenTheRest) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    // The fixture's SetUp forgets the recent commands, so the list starts with the featured ones
    // here.
    EXPECT_EQ(titles(window, 4),
              (QStringList{"Open Folder…", "Quick Open…", "Keyboard Shortcuts…", "Command Palette…"}));
    // With no query nothing is filtered out: the count is that of the whole catalog.
    EXPECT_EQ(panel(window)->countText(), QString::number(application.catalog().size()));

    type(window, "toggle line numbers");
    key(Qt::Key_Return);
    EXPECT_EQ(window->quickPanel(), nullptr);
    window->showPanel(QuickMode::commands);
    // Running the command put it at the head of the recent ones, and the featured commands move
    // down by one.
    EXPECT_EQ(titles(window, 2), (QStringList{"Toggle Line Numbers", "Open Folder…"}));

    // Together with Toggle Line Numbers from above, 14 titles have been remembered. The newest 12
    // stay, "Command 12" down to "Command 1", so "Command 0" is already gone.
    for (int i = 0; i < 13; ++i) CommandResults::remember(QString("Command %1").arg(i));
    EXPECT_EQ(CommandResults::recent().size(), 12);
    EXPECT_EQ(CommandResults::recent().first(), "Command 12");
    EXPECT_FALSE(CommandResults::recent().contains("Command 0"));
}

TEST_F(PanelSearch, TheShortcutsListOnlyCommandsWithKeysFeaturedFirst) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::shortcuts);
    EXPECT_EQ(titles(window, 3), (QStringList{"Bold", "Italic", "Inline Code"}));
    // The palette also lists commands without a chord; here such a row would have nothing to show.
    for (const QuickResult& row : panel(window)->results()) EXPECT_FALSE(row.keys.isEmpty()) << row.title.toStdString();
    ASSERT_NE(panel(window)->views().keymap, nullptr);
    EXPECT_EQ(panel(window)->views().keymap->selected(), "⌘B") << "the map shows the first row's chord";
}

TEST_F(PanelSearch, AQueryThatReadsAsAChordListsOnlyTheCommandsBoundToIt) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    // The same chord as signs, as names in either case joined by plus signs, and as words with
    // spaces, where "cmd" means the same key as "ctrl".
    for (const char* chord : {"⇧⌘p", "ctrl+shift+p", "Ctrl+Shift+P", "shift cmd p"}) {
        type(window, chord);
        EXPECT_EQ(titles(window), QStringList{"Command Palette…"}) << chord;
    }
    // This reads as a chord too, but no command is bound to it. The list stays empty and does not
    // fall back to a search of the titles for these words.
    type(window, "super+shift+j");
    EXPECT_TRUE(panel(window)->results().isEmpty());
    EXPECT_EQ(panel(window)->message(), "No results");
}

TEST_F(PanelSearch, ScoresTitlesAboveKeywordsAndFeedbackWordsAboveBoth) {
    QObject owner;
    // The order is chosen against the expected results: Feedback Form stands before Send
    // Feedback…, and Toggle Task Done before Checkbox Styles. A list merely kept in catalog order
    // would fail.
    const QList<MenuCommand> catalog{
        MenuCommand(synthetic(&owner, "Feedback Form"), "Help"),
        MenuCommand(synthetic(&owner, "Send Feedback…", CommandId::sendFeedback), "Help"),
        MenuCommand(synthetic(&owner, "Toggle Task Done"), "Format"),
        MenuCommand(synthetic(&owner, "Checkbox Styles"), "Format"),
    };
    // Calls the scoring directly, without a window or a panel, so that only these four commands
    // compete.
    const auto build = [&catalog](const char* query) {
        QStringList shown;
        for (const QuickResult& row : CommandResults::build(catalog, QuickMode::commands, QString::fromUtf8(query), {}))
            shown.append(row.title);
        return shown;
    };
    EXPECT_EQ(build("feedback"), (QStringList{"Send Feedback…", "Feedback Form"}));
    // The Korean word for feedback finds only the item that has the sendFeedback command attached.
    // Feedback Form has the English word in its title and nothing else to match.
    EXPECT_EQ(build("피드백"), (QStringList{"Send Feedback…"}));
    EXPECT_EQ(build("checkbox"), (QStringList{"Checkbox Styles", "Toggle Task Done"}))
        << "a title match gets the bonus; a synonym alone does not";
    // Neither title contains "format"; both rows come from the menu name given with the item.
    EXPECT_EQ(build("format").size(), 2) << "the menu's name finds its commands";
}

// What people type for a command, in English or Korean, finds it first: whole words of a title or a synonym
// rank above letters scattered through other commands' keywords.
TEST_F(PanelSearch, TheWordsPeopleTypeFindTheirCommandFirst) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    // These run against the real catalog, where a new command or synonym can push another off the
    // first place. Only the first row is compared, so the rest of the list may change freely.
    const struct {
        const char* query;
        const char* first;
    } cases[] = {
        {"word count", "Document Statistics"},
        {"bullet", "Bulleted List"},
        {"checkbox", "Toggle Task Done"},
        {"h1", "Heading 1"},
        {"wrap", "Toggle Word Wrap"},
        {"spellcheck", "Toggle Spelling Check"},
        {"export pdf", "Print / Save PDF…"},
        {"find", "Find…"},
        {"sample", "Open Example Document"},
        {"단어 수", "Document Statistics"},
        {"글머리", "Bulleted List"},
        {"맞춤법", "Toggle Spelling Check"},
        {"찾기", "Find…"},
    };
    for (const auto& c : cases) {
        type(window, QString::fromUtf8(c.query));
        EXPECT_EQ(titles(window, 1), QStringList{c.first}) << c.query;
    }
}

TEST_F(PanelSearch, AnUnavailableCommandIsListedWithItsReasonAndOnlyBeeps) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    // There is only this one window, so Next Tab has nowhere to go.
    type(window, "next tab");
    ASSERT_FALSE(panel(window)->results().isEmpty());
    const QuickResult& row = panel(window)->results().first();
    EXPECT_EQ(row.title, "Next Tab");
    // An unavailable command is not filtered out: its row stays, with the reason in the place of
    // the subtitle.
    EXPECT_FALSE(row.enabled);
    EXPECT_EQ(row.subtitle, "Open another tab first");
    // Return on such a row beeps once and leaves the panel open, so that the user can choose
    // something else.
    key(Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    EXPECT_NE(window->quickPanel(), nullptr);
}

TEST_F(PanelSearch, ThePanelRowsOfThePanelSwitchTheTabOrOpenANewPanel) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    QuickPanel* palette = panel(window);
    type(window, "keyboard shortcuts");
    key(Qt::Key_Return);
    // The same panel object is still there and only its mode changed: from the palette, the
    // command for the shortcuts just switches the tab.
    EXPECT_EQ(panel(window), palette);
    EXPECT_EQ(palette->mode(), QuickMode::shortcuts);

    window->showPanel(QuickMode::files);
    QuickPanel* files = panel(window);
    // The prefix ">" makes the panel for files list commands, and the badge names what is being
    // searched.
    type(window, ">keyboard shortcuts");
    ASSERT_EQ(titles(window, 1), QStringList{"Keyboard Shortcuts…"});
    EXPECT_EQ(files->views().badge->text(), "Command Palette");
    key(Qt::Key_Return);
    ASSERT_NE(panel(window), nullptr);
    // From the files panel the same command opens another panel in place of the first. The old
    // pointer is only compared here, not followed.
    EXPECT_NE(panel(window), files);
    EXPECT_EQ(panel(window)->mode(), QuickMode::shortcuts);
}

TEST_F(PanelSearch, ThePalettesPrefixesAnswerWithHeadingsLinesAndTheFolder) {
    folder.write("a.md", "my notes\n");
    EditorWindow* window = editor("# Intro\n\n## Other\n");
    // Set before the panel opens, so that the fixture's lookup already answers with the test's
    // folder when the panel asks for it.
    showFolder(window);
    window->showPanel(QuickMode::commands);
    type(window, "@intro");
    EXPECT_EQ(titles(window), QStringList{"Intro"});
    EXPECT_FALSE(panel(window)->views().badge->isHidden());
    EXPECT_EQ(panel(window)->views().badge->text(), "Go to Heading");
    // The third line of the text is "## Other"; the row is named after the line number and not
    // after its text.
    type(window, ":3");
    EXPECT_EQ(titles(window), QStringList{"Line 3"});
    type(window, "#notes");
    EXPECT_EQ(titles(window), QStringList{"Line 3"}) << "the rows stay until the answer comes";
    // Headings and lines are there as soon as the text is typed, while the folder is searched in
    // the background and has to be waited for.
    ASSERT_TRUE(waitFor([&] { return !panel(window)->isSearching(); }));
    EXPECT_EQ(titles(window), QStringList{"my notes"});
    // A query without a prefix is a plain command search again, so the badge goes away.
    type(window, "bold");
    EXPECT_TRUE(panel(window)->views().badge->isHidden());
}

TEST_F(PanelSearch, QuickOpenWithoutAFolderListsOpenAndRecentDocumentsOnceThenOpenFolder) {
    folder.write("one.md", "1");
    folder.write("two.markdown", "2");
    folder.write("picture.png", "");
    MarkdownDocumentController& documents = MarkdownDocumentController::shared();
    // The recent documents belong to the shared controller and outlast a test. They are cleared
    // here so that earlier tests add no rows, and at the end so that this one leaves none behind.
    documents.clearRecentDocuments();
    documents.openFile(folder.url("one.md"), nullptr, std::nullopt);
    settle();
    documents.recent().note(folder.url("two.markdown"));
    // one.md is now both open and among the recent documents, and must still give one row. The
    // picture noted next is a recent file as well, but is not listed.
    documents.recent().note(folder.url("one.md"));
    documents.recent().note(folder.url("picture.png"));
    EditorWindow* window = documents.activeEditor();
    ASSERT_NE(window, nullptr);
    window->showPanel(QuickMode::files);
    ASSERT_TRUE(waitFor([&] { return !panel(window)->isSearching(); }));
    EXPECT_EQ(titles(window), (QStringList{"two.markdown", "one.md", "Open Folder…"}))
        << "the current document comes last among the files";
    // The two files have no folder to be relative to, so the subtitle ends with the name of the
    // directory they lie in.
    EXPECT_TRUE(panel(window)->results().first().subtitle.endsWith(QFileInfo(folder.dir.path()).fileName()));
    documents.clearRecentDocuments();
}

TEST_F(PanelSearch, ReturnWhileTheFolderIsSearchedOpensTheFirstRowWhenTheAnswerComes) {
    folder.write("a.md", "nothing\n");
    folder.write("b.md", "first\nsecond target\n");
    EditorWindow* window = editor("not replaced by the file it opens");
    showFolder(window);
    window->showPanel(QuickMode::contents);
    type(window, "TARGET");
    // Return comes before there is any row to open. The panel has to remember it and open the
    // first row once the answer arrives.
    key(Qt::Key_Return);
    EXPECT_NE(window->quickPanel(), nullptr) << "the search starts after a pause in typing";
    // While the file is being opened there may be no active editor, hence the check for null. The
    // window the test started with has no file, so a valid URL means that the new document is in
    // front.
    ASSERT_TRUE(waitFor([] {
        return MarkdownDocumentController::shared().activeEditor() &&
               MarkdownDocumentController::shared().activeEditor()->fileURL().isValid();
    }));
    EditorWindow* opened = MarkdownDocumentController::shared().activeEditor();
    EXPECT_EQ(opened->fileURL(), folder.url("b.md"));
    EXPECT_EQ(opened->selection().location, QString("first\n").size()) << "at the line of the match";
}

TEST_F(PanelSearch, AScanUnderWaySaysIndexingAndItsEndSearchesAgain) {
    EditorWindow* window = editor();
    FakeFolder& shown = showFolder(window);
    // Set before the panel opens, so its very first search already meets an unfinished scan.
    shown.scanning = true;
    window->showPanel(QuickMode::files);
    type(window, "plan");
    ASSERT_TRUE(waitFor([&] { return panel(window)->message() == "Indexing…"; }));
    // With the message shown the panel still counts as searching: the empty list is not yet the
    // answer.
    EXPECT_TRUE(panel(window)->isSearching());
    folder.write("docs/plan.md", "");
    // Nothing is typed after this. The new row can come only from the panel hearing that the
    // folder changed and running the same query again.
    shown.rescan();
    ASSERT_TRUE(waitFor([&] { return !panel(window)->results().isEmpty(); }));
    EXPECT_EQ(titles(window), QStringList{"plan.md"});
    // The subtitle is the file's directory, relative to the folder's root.
    EXPECT_EQ(panel(window)->results().first().subtitle, "docs");
}

TEST_F(PanelSearch, AWordFoundThreeHundredTimesShowsTwoHundredRowsAndUnsavedEditsAreSearched) {
    QByteArray lines;
    for (int i = 0; i < 300; ++i) lines += "a word here\n";
    folder.write("many.md", lines);
    folder.write("saved.md", "nothing to see\n");
    EditorWindow* window = editor("not replaced by the file it opens");
    showFolder(window);
    window->showPanel(QuickMode::contents);
    EXPECT_EQ(panel(window)->message(), "Search text in this folder…");
    type(window, "word");
    ASSERT_TRUE(waitFor([&] { return !panel(window)->isSearching(); }));
    EXPECT_EQ(panel(window)->results().size(), 200);
    // The plus sign tells that the search stopped at its limit of 200 and that there may be more
    // matches than rows.
    EXPECT_EQ(panel(window)->countText(), "200+");

    MarkdownDocumentController::shared().openFile(folder.url("saved.md"), window, std::nullopt);
    settle();
    EditorWindow* saved = MarkdownDocumentController::shared().activeEditor();
    ASSERT_EQ(saved->fileURL(), folder.url("saved.md"));
    // Inserts a line at the very start and does not save it, so the file on disk still has no
    // "unsaved" in it.
    saved->replace({0, 0}, "an unsaved word\n", {0, 0});
    // The search starts from the first window, the one that shows the folder, while the edit was
    // made in the editor of saved.md. Its text has to be collected from there.
    window->showPanel(QuickMode::contents);
    type(window, "unsaved");
    ASSERT_TRUE(waitFor([&] { return !panel(window)->isSearching(); }));
    EXPECT_EQ(titles(window), QStringList{"an unsaved word"});
}

TEST_F(PanelSearch, FindInFolderFromAFileOfNoFolderSearchesTheFolderItLiesIn) {
    folder.write("notes/today.md", "today\n");
    folder.write("notes/other.md", "a word elsewhere\n");
    MarkdownDocumentController::shared().openFile(folder.url("notes/today.md"), nullptr, std::nullopt);
    settle();
    EditorWindow* window = MarkdownDocumentController::shared().activeEditor();
    ASSERT_NE(window, nullptr);
    // Opened by itself, the file brings no folder along; the shortcut below has to supply one.
    ASSERT_EQ(window->folder(), nullptr);
    key(Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_NE(window->folder(), nullptr);
    // The root is the directory of the file, "notes", and not the test folder above it.
    EXPECT_EQ(window->folder()->root(), QDir::cleanPath(folder.path("notes")));
    ASSERT_NE(panel(window), nullptr);
    type(window, "elsewhere");
    // This window shows a real workspace and not the fixture's folder, so its files have yet to be
    // scanned. Waiting for rows as well keeps an early pause without results from ending the wait.
    ASSERT_TRUE(waitFor([&] { return !panel(window)->isSearching() && !panel(window)->results().isEmpty(); }));
    EXPECT_EQ(titles(window), QStringList{"a word elsewhere"});
    // Relative to the new root the path is "other.md" and not "notes/other.md".
    EXPECT_EQ(panel(window)->results().first().subtitle, "other.md");
}

TEST_F(PanelSearch, FindInFolderWithoutAFolderOffersToOpenOne) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::contents);
    EXPECT_EQ(titles(window), QStringList{"Open Folder…"});
    // Checks what the row does and not only its title: its target has to be the kind that opens a
    // folder.
    EXPECT_EQ(std::holds_alternative<QuickResult::OpenFolder>(panel(window)->results().first().target), true);
}

TEST_F(PanelSearch, AnyQueryGivesRowsOrAMessage) {
    folder.write("a.md", "text\n");
    EditorWindow* window = editor("# Title\ntext\n");
    showFolder(window);
    QString lone;
    // Half of a surrogate pair is not valid text and cannot be converted to UTF-8 without loss, so
    // it is built from its code unit and not from a literal.
    lone.append(QChar(0xD800));
    // A very long query, a character outside the basic plane, stacked accents, right-to-left text,
    // half a pair, white space alone, and placeholders that would be replaced if the query were
    // used as a format.
    const QStringList queries{QString(10000, 'x'), "😀", "e\u0301\u0301", "שלום", lone, "\t", "%1 %ld"};
    for (const QuickMode mode : {QuickMode::commands, QuickMode::shortcuts, QuickMode::files, QuickMode::headings,
                                 QuickMode::lines, QuickMode::contents}) {
        // All the modes are shown in the same window one after another, so each also has to cope
        // with what the mode before it left behind.
        window->showPanel(mode);
        for (const QString& query : queries) {
            type(window, query);
            ASSERT_TRUE(waitFor([&] { return !panel(window)->isSearching(); }));
            // The rule for all modes is that an empty list comes with a message, so the user is
            // not left with a blank panel. It is checked once the search has ended, when no rows
            // of an earlier query are left standing.
            EXPECT_TRUE(!panel(window)->results().isEmpty() || !panel(window)->message().isEmpty());
        }
    }
}

}  // namespace
