/*
 * Drives the folder sidebar in real editor windows over files written to a root folder, and checks
 * its rows, status line, context menu, keyboard use and labels. Tests write their files first and
 * then open a window on the folder, since the sidebar shows what the workspace has scanned.
 * Expanded folders live in the Workspace that windows of one folder share, while the folders
 * leading to a window's own document are opened by its sidebar and not stored there. Opening a
 * file is finished through a callback, so tests settle before they look at the new window.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTranslator>

#include "WorkspaceFixture.h"
#include "shell/Localization.h"

namespace {

// Adds opening a file from a folder window and looking up context menu items by title. The last
// menu built stays in `menu`, so a test can also read all its items.
class Sidebar : public WorkspaceFixture {
protected:
    // A window of the root's workspace showing the file `name`, opened from an untitled window of it.
    EditorWindow* opened(const QString& name, EditorWindow* from = nullptr) {
        // Without `from`, a new untitled window of the folder is the source, which gives the
        // opened file its workspace.
        EditorWindow* source = from ? from : editorInFolder();
        EditorWindow* result = nullptr;
        controller.openFile(url(root + '/' + name), source, std::nullopt,
                            [&result](EditorWindow* shown) { result = shown; });
        // The window arrives through the callback, so the result is read only after settling. It
        // stays null when no window was shown, which callers can assert.
        settle();
        return result;
    }

    // The context menu as it opens on `row` (none: empty space), its items by title.
    QAction* menuItem(FileSidebar& side, const QModelIndex& row, const char* title) {
        // Each call replaces the menu of the call before, so an item returned earlier must not be
        // used after the next call.
        menu = std::make_unique<QMenu>();
        side.menuNeedsUpdate(*menu, row);
        for (QAction* item : menu->actions())
            if (item->text() == QString::fromUtf8(title)) return item;
        // The menu stays filled even when no title matches.
        return nullptr;
    }

    std::unique_ptr<QMenu> menu;
};

TEST_F(Sidebar, ShowsTheFolderAsAnOutlineOfFoldersThenFiles) {
    // The mixed case tells the sort order apart: comparing raw character codes would put Zeta.md
    // before alpha.md. Folders come before files whatever their names.
    for (const char* name : {"Zeta.md", "alpha.md", "docs/guide.md", "Archive/old.md", "picture.png"}) write(name);
    EditorWindow* shown = editorInFolder();
    FileSidebar& side = *sidebar(shown);
    EXPECT_EQ(side.title(), QFileInfo(root).fileName());
    EXPECT_EQ(rows(side), (QStringList{"Archive", "docs", "alpha.md", "picture.png", "Zeta.md"}));
    // The count takes in alpha.md, Zeta.md and the two files inside folders that are still
    // collapsed, but not the picture.
    EXPECT_EQ(side.status(), "4 documents");
    EXPECT_EQ(shown->window()->tabGroup()->windowTitle(),
              "Untitled[*] — " + QFileInfo(root).fileName() + " — Quillory");
}

TEST_F(Sidebar, FilesTheEditorCannotOpenShowDimmedAndRevealInstead) {
    write("picture.png");
    write("note.md");
    mkdir("empty");
    EditorWindow* shown = editorInFolder();
    FileSidebar& side = *sidebar(shown);
    const QModelIndex picture = row(side, "picture.png");
    const QModelIndex note = row(side, "note.md");
    const QModelIndex folder = row(side, "empty");
    EXPECT_EQ(picture.data(Qt::ToolTipRole).toString(), "Show in File Manager");
    EXPECT_EQ(note.data(Qt::ToolTipRole).toString(), "note.md");
    EXPECT_EQ(folder.data(Qt::ToolTipRole).toString(), "empty");
    EXPECT_LT(picture.data(Qt::ForegroundRole).value<QColor>().alphaF(), 1.0);
    // A default QColor is opaque, so a row that gives no colour of its own passes too.
    EXPECT_EQ(note.data(Qt::ForegroundRole).value<QColor>().alphaF(), 1.0);
    EXPECT_TRUE(side.model().hasChildren(folder)) << "an empty folder can still be expanded";
    EXPECT_EQ(note.data(Qt::SizeHintRole).toSize().height(), 26);
}

TEST_F(Sidebar, StatusSaysHowFarTheScanIs) {
    struct Case {
        std::vector<const char*> files;
        const char* status;
    };
    const Case cases[] = {
        {{}, "Empty folder"},
        {{"a/one.md", "a/b/two.md", "c/three.txt"}, "3 documents"},  // every editable file, not the top-level rows
        {{"a/one.md"}, "1 document"},
        {{"photo.jpg"}, "0 documents"},
    };
    for (const Case& c : cases) {
        QTemporaryDir scratch;
        // Each case gets a root of its own, so files of the case before cannot add to the count.
        root = QDir::cleanPath(scratch.path());
        for (const char* name : c.files) write(name);
        EditorWindow* shown = editorInFolder();
        EXPECT_EQ(sidebar(shown)->status(), c.status) << c.files.size();
        // The refresh starts a new scan, and the status is read before that scan is in. Settling
        // between these lines could let it finish, and the indexing text would be missed.
        Workspace::of(*shown)->refresh();
        sidebar(shown)->reload();
        EXPECT_EQ(sidebar(shown)->status(), "Indexing…");
        EXPECT_TRUE(scanned(*Workspace::of(*shown)));
        // The windows close while the folder still exists; `scratch` removes it at the end of this
        // round.
        controller.closeAll();
        settle();
    }
}

TEST_F(Sidebar, TheStatusLineReadsInKorean) {
    QTranslator korean;
    ASSERT_TRUE(korean.load(QStringLiteral("quillory_ko"), QStringLiteral(":/translations")));
    // Installed before the window is made, so that the sidebar's texts are looked up in Korean
    // from the start.
    QCoreApplication::installTranslator(&korean);
    write("a.md");
    write("b/c.md");
    EditorWindow* shown = editorInFolder();
    EXPECT_EQ(sidebar(shown)->status(), "문서 2개");
    // Korean uses the same form for one and for many, so the plural text serves the number 1 as
    // well.
    EXPECT_EQ(Localization::text("%ld documents", 1), "문서 1개");
    // A text without a translation comes back as it was given, so an unchanged result means its
    // entry is missing.
    for (const char* text : {"Indexing…", "Empty folder", "Folder unavailable", "Folder", "New Markdown File…",
                             "New Folder…", "Copy Path", "Show in File Manager", "Refresh Folder"})
        EXPECT_NE(Localization::text(text), text) << text;
    QCoreApplication::removeTranslator(&korean);
}

TEST_F(Sidebar, ExpandedFoldersAreSharedByTheWindowsOfAWorkspace) {
    write("docs/guide.md");
    write("notes/today.md");
    EditorWindow* first = editorInFolder();
    EditorWindow* second = editorInFolder(first);
    sidebar(first)->outline().expand(row(*sidebar(first), "docs"));
    // Folders are remembered by their path below the root, not by their full path.
    EXPECT_TRUE(Workspace::of(*first)->expanded().contains("docs"));
    // The second sidebar takes up the shared set when it reloads. The collapsed folder notes shows
    // that only the remembered folder opens.
    sidebar(second)->reload();
    EXPECT_EQ(rows(*sidebar(second)), (QStringList{"docs", "  guide.md", "notes"}));
    sidebar(first)->outline().collapse(row(*sidebar(first), "docs"));
    EXPECT_TRUE(Workspace::of(*first)->expanded().isEmpty());
}

TEST_F(Sidebar, TheFoldersLeadingToTheDocumentOpenWithoutBeingRemembered) {
    write("a/b/deep.md");
    write("a/other.md");
    EditorWindow* shown = opened("a/b/deep.md");
    ASSERT_NE(shown, nullptr);
    FileSidebar& side = *sidebar(shown);
    EXPECT_EQ(rows(side), (QStringList{"a", "  b", "    deep.md", "  other.md"}));
    EXPECT_EQ(side.outline().currentIndex(), row(side, "a/b/deep.md"));
    // The folders a and b are open for this document's sake only. Remembering them would open them
    // in the other windows of the workspace too.
    EXPECT_TRUE(Workspace::of(*shown)->expanded().isEmpty());
    // A collapse by hand does not last: the reload opens the way to the document once more.
    side.outline().collapse(row(side, "a"));
    side.reload();
    EXPECT_TRUE(side.outline().isExpanded(row(side, "a"))) << "opened again at every reload";
}

TEST_F(Sidebar, NewFilesGoWhereTheMenuOpenedOrToTheRoot) {
    write("docs/guide.md");
    EditorWindow* shown = editorInFolder();
    FileSidebar& side = *sidebar(shown);
    side.outline().expand(row(side, "docs"));
    // Building the menu is what records the row it opened on; destination(true) reads that place,
    // and destination(false) passes over it and gives the root.
    ASSERT_NE(menuItem(side, row(side, "docs/guide.md"), "New Markdown File…"), nullptr);
    EXPECT_EQ(side.destination(true), root + "/docs") << "a file's own folder";
    EXPECT_EQ(side.destination(false), root) << "the + button";
    menuItem(side, row(side, "docs"), "New Folder…");
    EXPECT_EQ(side.destination(true), root + "/docs");
    // Opening on empty space replaces the folder recorded just before, so the next new file does
    // not land in docs.
    menuItem(side, {}, "New Folder…");
    EXPECT_EQ(side.destination(true), root) << "empty space";
}

TEST_F(Sidebar, TheContextMenuCopiesPathsOfItsRowOrOfTheRoot) {
    write("docs/guide.md");
    EditorWindow* shown = editorInFolder();
    FileSidebar& side = *sidebar(shown);
    QStringList titles;
    // Called to fill `menu`; the item it returns is not used.
    menuItem(side, {}, "");
    for (const QAction* item : menu->actions()) titles.append(item->text());
    // Both the items and their order count. A separator would add an empty title, so the menu has
    // none.
    EXPECT_EQ(titles, (QStringList{"New Markdown File…", "New Folder…", "Copy Path", "Show in File Manager",
                                   "Refresh Folder"}));
    menuItem(side, {}, "Copy Path")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), root);
    menuItem(side, row(side, "docs"), "Copy Path")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), root + "/docs");
}

TEST_F(Sidebar, ReturnOpensAFileAsTheNextTabAndEscapeGoesBackToTheEditor) {
    write("a.md", "# A\n");
    write("b.md", "# B\n");
    EditorWindow* first = opened("a.md");
    FileSidebar& side = *sidebar(first);
    side.focus();
    EXPECT_TRUE(side.outline().hasFocus());
    // Return acts on the current row, so the row is chosen first and the key then goes to the
    // focused outline.
    side.outline().setCurrentIndex(row(side, "b.md"));
    press(Qt::Key_Return);
    settle();
    EditorWindow* second = controller.activeEditor();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->fileURL(), url(root + "/b.md"));
    EXPECT_EQ(first->window()->tabGroup(), second->window()->tabGroup());
    EXPECT_EQ(second->window()->tabGroup()->indexOf(second->window()), 1);
    EXPECT_EQ(Workspace::of(*second), Workspace::of(*first));
    // The list of recent files starts with the one opened last.
    EXPECT_EQ(Workspace::of(*first)->recent().front(), url(root + "/b.md"));
    EXPECT_TRUE(second->text()->hasFocus()) << "an opened file takes the focus from the sidebar";

    sidebar(second)->focus();
    press(Qt::Key_Escape);
    EXPECT_TRUE(second->text()->hasFocus());
    // In reading mode the text is not what the user sees, so Escape has to give the focus to the
    // preview's view instead.
    second->setMode(Mode::reading, false);
    settle();
    settle();  // the page's view shows once made
    sidebar(second)->focus();
    press(Qt::Key_Escape);
    ASSERT_NE(second->preview(), nullptr);
    EXPECT_TRUE(second->preview()->view()->hasFocus());
}

TEST_F(Sidebar, NamesThatAreNoTextShowAsWellAsTheyCan) {
    struct Case {
        const char* name;
        QString label;
    };
    // A line feed shows as its visible symbol, U+240A, and each byte that is not UTF-8 as one
    // U+FFFD, so the two bad bytes give two marks.
    const Case cases[] = {
        {"plain.md", "plain.md"},
        {"two\nlines.md", QString("two") + QChar(0x240A) + "lines.md"},
        {"bad\xff\xfe.md", QString("bad") + QChar(0xFFFD) + QChar(0xFFFD) + ".md"},
    };
    for (const Case& c : cases) {
        // The path keeps the raw bytes of the name, while the second argument is the name already
        // turned into text.
        const EditorCore::ProjectItem item(std::filesystem::path("/notes") / c.name,
                                           QString::fromUtf8(c.name).toStdU16String(), false, true);
        const EditorCore::ProjectItem scanned(std::filesystem::path("/notes") / c.name, u"bad\ufffd\ufffd.md", false,
                                              true);
        // Names with bad bytes are tried with the replacement characters written out by hand, so
        // that case does not depend on how Qt decodes them.
        EXPECT_EQ(ProjectTreeModel::label(std::string(c.name).starts_with("bad") ? scanned : item), c.label) << c.name;
    }
}

}  // namespace
