/*
 * Runs the folder commands by their titles in real editor windows and checks their effect on the
 * shared Workspace, the sidebars and the disk. Windows of one folder hold the same Workspace, so a
 * command run in one window is checked in the others too. The commands that create something open
 * a file panel, which the tests fill in and accept before they look at the result.
 */
#include <QAbstractButton>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>

#include "WorkspaceFixture.h"

namespace {

class FolderCommands : public WorkspaceFixture {
protected:
    // Answers the name panel that a command just opened with the path `name`.
    static void answer(const QString& name) {
        // The command has only asked for its panel; settling lets it come up before the search
        // among the top-level widgets.
        settle();
        QFileDialog* panel = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) panel = dialog;
        // In a helper, ASSERT leaves only the helper: the test records the failure and then goes
        // on after the call.
        ASSERT_NE(panel, nullptr);
        panel->setDirectory(QFileInfo(name).absolutePath());
        // This is the name Qt gives the field in its own file panel, so the lookup needs that
        // panel and not one drawn by the system.
        auto* typed = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(typed, nullptr);
        typed->setText(QFileInfo(name).fileName());
        // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual,
        // so the file panel's own version still runs.
        static_cast<QDialog*>(panel)->accept();  // as the panel's button does
        settle();
    }

    EditorWindow* savedEditor(const QString& path) {
        EditorWindow* result = nullptr;
        // No source window is given, so the file does not take over a folder from one.
        controller.openFile(url(path), nullptr, std::nullopt, [&result](EditorWindow* shown) { result = shown; });
        settle();
        return result;
    }
};

TEST_F(FolderCommands, AFolderMakesItsCommandsAvailable) {
    EditorWindow* plain = editor();
    EditorWindow* inFolder = editorInFolder();
    for (const char* title :
         {"Refresh Folder", "Collapse All Folders", "Close Folder", "Copy Path", "Show in File Manager"})
        EXPECT_TRUE(enabled(extra(QString::fromUtf8(title)), inFolder)) << title;
    QString reason;
    EXPECT_FALSE(enabled(extra("Copy File Name"), inFolder, &reason));
    EXPECT_EQ(reason, "Save the document first") << "a folder does not name an untitled document";
    EXPECT_FALSE(enabled(extra("Refresh Folder"), plain, &reason));
    EXPECT_EQ(reason, "Open a folder first");
    // The document is untitled and has no path of its own, so the folder's path is copied.
    ASSERT_TRUE(run(extra("Copy Path"), inFolder));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), root);
    EXPECT_TRUE(plain->layout().button(EditorLayout::Button::folder)->isEnabled());
    EXPECT_TRUE(enabled(item(CommandId::openFolder), plain));
}

TEST_F(FolderCommands, ToggleSidebarHidesAndShowsItInEveryWindowOfTheFolder) {
    EditorWindow* split = editorInFolder();
    EditorWindow* reading = editorInFolder(split);
    reading->setMode(Mode::reading, false);
    settle();
    // The focus sits in the sidebar about to be hidden, so the toggle has to find it a new place
    // within the same window.
    sidebar(reading)->focus();
    ASSERT_TRUE(run(extra("Toggle Sidebar"), split));
    // Visibility is kept in the Workspace and not in a window, which is why one command reaches
    // both sidebars.
    EXPECT_FALSE(Workspace::of(*split)->visible());
    EXPECT_TRUE(sidebar(split)->isHidden());
    EXPECT_TRUE(sidebar(reading)->isHidden());
    EXPECT_FALSE(reading->text()->hasFocus()) << "a reading window does not focus its hidden text";
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(reading->window()->isAncestorOf(QApplication::focusWidget()))
        << "the tab behind keeps out of the focus";
    ASSERT_TRUE(run(extra("Toggle Sidebar"), split));
    EXPECT_FALSE(sidebar(split)->isHidden());
    EXPECT_FALSE(sidebar(reading)->isHidden());
}

TEST_F(FolderCommands, ToggleSidebarInADocumentWithoutAFolderOpensTheDocumentsFolder) {
    EditorWindow* shown = savedEditor(write("sub/note.md"));
    ASSERT_TRUE(run(extra("Toggle Sidebar"), shown));
    ASSERT_NE(Workspace::of(*shown), nullptr);
    // The folder opened is the one that holds the file, root/sub, not the test's root above it.
    EXPECT_EQ(Workspace::of(*shown)->rootPath(), root + "/sub");
    EXPECT_TRUE(sidebar(shown)->isVisible());
}

TEST_F(FolderCommands, FocusSidebarShowsAHiddenSidebarAndFocusesIt) {
    write("a.md");
    EditorWindow* shown = editorInFolder();
    Workspace::of(*shown)->setVisible(false);
    ASSERT_TRUE(run(extra("Focus Sidebar"), shown));
    EXPECT_FALSE(sidebar(shown)->isHidden());
    EXPECT_TRUE(sidebar(shown)->outline().hasFocus());
    // The untitled document has no row to select, so the first row becomes current and the arrow
    // keys have a place to start.
    EXPECT_EQ(sidebar(shown)->outline().currentIndex(), row(*sidebar(shown), "a.md"));
}

TEST_F(FolderCommands, CollapseAllForgetsExpandedFoldersAndCloseFolderLeavesIt) {
    write("docs/a.md");
    EditorWindow* first = editorInFolder();
    EditorWindow* second = editorInFolder(first);
    sidebar(first)->outline().expand(row(*sidebar(first), "docs"));
    ASSERT_TRUE(run(extra("Collapse All Folders"), first));
    EXPECT_TRUE(Workspace::of(*first)->expanded().isEmpty());
    EXPECT_FALSE(sidebar(first)->outline().isExpanded(row(*sidebar(first), "docs")));

    // Run in the first window only, yet both lose the folder, its sidebar and its subtitle, and
    // fall back to the tabbing identifier of windows without a folder.
    ASSERT_TRUE(run(extra("Close Folder"), first));
    for (EditorWindow* editor : {first, second}) {
        EXPECT_EQ(editor->folder(), nullptr);
        EXPECT_EQ(editor->layout().sidebar(), nullptr);
        EXPECT_EQ(editor->window()->tabbingIdentifier(), "Markdown");
        EXPECT_EQ(editor->window()->subtitle(), "");
    }
}

TEST_F(FolderCommands, NewFilesAndFoldersAreMadeInTheFolderAndNeverReplaceOne) {
    const QString existing = write("Untitled.md", "keep me\n");
    EditorWindow* shown = editorInFolder();
    const std::shared_ptr<Workspace> workspace = Workspace::of(*shown);
    // The generation goes up with each rescan, so comparing it later shows whether a command
    // caused one.
    const int generation = workspace->generation();

    ASSERT_TRUE(run(extra("New Markdown File…"), shown));
    answer(existing);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors.front(), "The file “Untitled.md” could not be created.");
    // "keep me" and its line feed are 8 bytes, so the file was neither emptied nor written over.
    EXPECT_EQ(QFile(existing).size(), 8);
    EXPECT_EQ(workspace->generation(), generation) << "no rescan after a failure";
    EXPECT_EQ(controller.documents().size(), 1U);

    ASSERT_TRUE(run(extra("New Folder…"), shown));
    answer(root + "/Projects");
    EXPECT_TRUE(QFileInfo(root + "/Projects").isDir());
    // Exactly one more: the new folder causes a single rescan, and the failed file before it added
    // none.
    EXPECT_EQ(workspace->generation(), generation + 1);

    ASSERT_TRUE(run(extra("New Markdown File…"), shown));
    answer(root + "/Projects/plan.md");
    ASSERT_TRUE(scanned(*workspace));
    EditorWindow* opened = controller.activeEditor();
    EXPECT_EQ(opened->fileURL(), url(root + "/Projects/plan.md"));
    EXPECT_EQ(Workspace::of(*opened), workspace);
    // Untitled.md and Projects/plan.md; the folder Projects itself is not counted. The scan has to
    // be in before this is read.
    EXPECT_EQ(workspace->files().size(), 2U);
}

}  // namespace
