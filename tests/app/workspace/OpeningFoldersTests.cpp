/*
 * Opens folders and files through the controller, the command line and a drop, and checks which
 * window ends up with which workspace. Workspace::of() links the two: it is null for a window
 * without a folder, and tabs of one folder share the same pointer. Most checks also count the
 * controller's documents, which tells a reused window from an added one. Cases that open files
 * call settle() before they look at the result, since a file's editor is handed over through a
 * callback.
 */
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>

#include "WorkspaceFixture.h"
#include "shell/OpenRequest.h"
#include "window/EditorRoot.h"

namespace {

class OpeningFolders : public WorkspaceFixture {
protected:
    // A shown editor of the saved file at `path`.
    EditorWindow* fileEditor(const QString& path) {
        // The callback writes into this local, so it has to have run by the time settle() returns.
        // A null result means that no editor was shown by then.
        EditorWindow* result = nullptr;
        controller.openFile(url(path), nullptr, std::nullopt, [&result](EditorWindow* shown) { result = shown; });
        settle();
        return result;
    }

    // The editor of the document at `index` in the controller's order.
    EditorWindow* editorAt(size_t index) const { return EditorWindow::find(*controller.documents().at(index)); }

    // Counts distinct workspaces, not windows: the set folds tabs that share a workspace into one
    // entry, and windows without a folder add nothing. One typed window and two windows of
    // different folders give 2.
    int openWorkspaces() const {
        QSet<Workspace*> found;
        for (MarkdownDocument* document : controller.documents())
            if (const std::shared_ptr<Workspace> workspace = Workspace::of(*EditorWindow::find(*document)))
                found.insert(workspace.get());
        return static_cast<int>(found.size());
    }
};

TEST_F(OpeningFolders, AnUntouchedUntitledWindowTakesTheFolder) {
    EditorWindow* untouched = editor();
    controller.openURLs({url(root)}, untouched);
    ASSERT_NE(Workspace::of(*untouched), nullptr);
    EXPECT_EQ(Workspace::of(*untouched)->rootPath(), root);
    EXPECT_EQ(untouched->window()->tabbingIdentifier(), root);
    EXPECT_EQ(untouched->window()->subtitle(), QFileInfo(root).fileName());
    EXPECT_TRUE(sidebar(untouched)->isVisible());
    // Still one document: the folder went into the window that was there.
    EXPECT_EQ(controller.documents().size(), 1U);
}

TEST_F(OpeningFolders, AnEditedUntitledWindowOrAnotherFoldersWindowGetsANewWindow) {
    EditorWindow* edited = editor(QStringLiteral("typed"));
    controller.openURLs({url(root)}, edited);
    EXPECT_EQ(Workspace::of(*edited), nullptr);
    // Asserted rather than expected because editorAt(1) reads the list with at(), which throws if
    // no second document was added.
    ASSERT_EQ(controller.documents().size(), 2U);
    EditorWindow* folderWindow = editorAt(1);
    ASSERT_NE(Workspace::of(*folderWindow), nullptr);

    // A second root, opened from a window that has a folder already: it must get a workspace of
    // its own and leave the first one in place.
    QTemporaryDir other;
    controller.openURLs({url(other.path())}, folderWindow);
    EXPECT_EQ(Workspace::of(*folderWindow)->rootPath(), root) << "a window keeps its folder";
    EXPECT_EQ(openWorkspaces(), 2);
}

// Both halves open the same root, first from a file outside it and then from one inside it. Only
// the position of the file decides whether the window is taken.
TEST_F(OpeningFolders, AWindowWhoseFileLiesInTheFolderTakesIt) {
    EditorWindow* inside = fileEditor(write("sub/inside.md"));
    QTemporaryDir elsewhere;
    const QString outsidePath = elsewhere.path() + "/outside.md";
    QFile(outsidePath).open(QIODevice::WriteOnly);
    EditorWindow* outside = fileEditor(outsidePath);

    controller.openURLs({url(root)}, outside);
    EXPECT_EQ(Workspace::of(*outside), nullptr);
    EXPECT_EQ(controller.documents().size(), 3U) << "a new window for the folder";
    // The root must not be open any more when the second half starts, or its existing window would
    // be shown instead. This also ends the editor `inside` points to, so it is fetched again
    // below.
    controller.closeAll();
    settle();

    inside = fileEditor(root + "/sub/inside.md");
    controller.openURLs({url(root)}, inside);
    ASSERT_NE(Workspace::of(*inside), nullptr);
    ASSERT_TRUE(scanned(*Workspace::of(*inside)));
    EXPECT_EQ(controller.documents().size(), 1U);
    // rows() descends into expanded folders only, so the indented name also shows that "sub" was
    // expanded to reveal the window's file.
    EXPECT_EQ(rows(*sidebar(inside)), (QStringList{"sub", "  inside.md"}));
}

TEST_F(OpeningFolders, AFolderOpenAlreadyIsShownAndRescannedNotOpenedTwice) {
    EditorWindow* first = editor();
    controller.openURLs({url(root)}, first);
    const std::shared_ptr<Workspace> workspace = Workspace::of(*first);
    ASSERT_TRUE(scanned(*workspace));
    // Hidden first, so that the checks below can tell that opening the folder again brings the
    // sidebar back.
    workspace->setVisible(false);
    EditorWindow* other = editor(QStringLiteral("typed"));
    // Read after the first scan has been delivered, so the difference of one below is the rescan
    // caused by the second opening alone.
    const int generation = workspace->generation();
    // The trailing slash makes the URL differ from the first one as text, and it must still be
    // recognised as the same folder.
    controller.openURLs({url(root + "/")}, other);
    EXPECT_EQ(first->window()->tabGroup()->current(), first->window());
    EXPECT_TRUE(workspace->visible());
    EXPECT_FALSE(sidebar(first)->isHidden());
    EXPECT_EQ(workspace->generation(), generation + 1);
    EXPECT_EQ(openWorkspaces(), 1);
    EXPECT_EQ(controller.documents().size(), 2U);
}

TEST_F(OpeningFolders, FilesListedAfterTheirFolderJoinItAsTabs) {
    write("a.md");
    write("b.md");
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + "/outside.md";
    QFile(outside).open(QIODevice::WriteOnly);
    EditorWindow* untouched = editor();
    // The order matters: the folder comes first, so its workspace exists by the time the two files
    // inside it are opened and can join it.
    controller.openURLs({url(root), url(root + "/a.md"), url(root + "/b.md"), url(outside)}, untouched);
    settle();
    std::vector<EditorWindow*> editors;
    for (MarkdownDocument* document : controller.documents()) editors.push_back(EditorWindow::find(*document));
    ASSERT_EQ(editors.size(), 3U) << "the untouched window gave way to the folder's first file";
    EXPECT_EQ(editors[0]->fileURL(), url(root + "/a.md"));
    EXPECT_EQ(Workspace::of(*editors[0]), Workspace::of(*editors[1]));
    TabGroupWindow* group = editors[0]->window()->tabGroup();
    EXPECT_EQ(group->count(), 2);
    EXPECT_EQ(group->indexOf(editors[1]->window()), 1);
    EXPECT_EQ(Workspace::of(*editors[2]), nullptr) << "a file outside the folder has a window of its own";
    EXPECT_NE(editors[2]->window()->tabGroup(), group);
    // The latest opened file comes first: a.md was opened before b.md, so the list reads b, a.
    EXPECT_EQ(Workspace::of(*editors[0])->recent(), (QList<QUrl>{url(root + "/b.md"), url(root + "/a.md")}));
}

TEST_F(OpeningFolders, TheCommandLineAndNewTabsOfAFolderWindowJoinIt) {
    write("notes.md");
    application.open({OpenRequest{root, std::nullopt}, OpenRequest{root + "/notes.md", 1}});
    settle();
    EditorWindow* shown = controller.activeEditor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->fileURL(), url(root + "/notes.md"));
    ASSERT_NE(Workspace::of(*shown), nullptr);
    // A new tab takes its workspace from the editor it is made from, so both must hold the same
    // object and not merely the same root.
    EditorWindow* added = controller.newTab(shown);
    EXPECT_EQ(Workspace::of(*added), Workspace::of(*shown));
}

TEST_F(OpeningFolders, AnUntitledTabOfAFolderWindowIsFirstSavedInTheFolder) {
    write("notes.md");
    application.open({OpenRequest{root, std::nullopt}});
    settle();
    EditorWindow* shown = controller.activeEditor();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(Workspace::of(*shown), nullptr);
    ASSERT_TRUE(shown->fileURL().isEmpty());
    // The save panel is prepared by the document, not the editor, so the document is found by
    // asking for the editor of each one until it matches the shown one.
    MarkdownDocument* untitled = nullptr;
    for (MarkdownDocument* each : controller.documents())
        if (EditorWindow::find(*each) == shown) untitled = each;
    ASSERT_NE(untitled, nullptr);
    QFileDialog panel;
    ASSERT_TRUE(untitled->prepareSavePanel(panel));
    // Canonical paths resolve symbolic links, so the comparison holds even if the temporary
    // directory is reached through one.
    EXPECT_EQ(QFileInfo(panel.directory().path()).canonicalFilePath(), QFileInfo(root).canonicalFilePath());
}

TEST_F(OpeningFolders, DropsTakeFoldersAndMarkdownButNotPictures) {
    write("note.md");
    write("picture.png");
    QMimeData data;
    data.setUrls({url(root + "/picture.png")});
    EXPECT_TRUE(EditorRoot::files(data).isEmpty());
    // The picture is left out and the rest keep their order, which puts the folder ahead of its
    // note for the opening below.
    data.setUrls({url(root + "/picture.png"), url(root), url(root + "/note.md")});
    EXPECT_EQ(EditorRoot::files(data), (QList<QUrl>{url(root), url(root + "/note.md")}));

    EditorWindow* untouched = editor();
    untouched->open(EditorRoot::files(data));
    settle();
    EditorWindow* shown = controller.activeEditor();
    EXPECT_EQ(shown->fileURL(), url(root + "/note.md"));
    EXPECT_NE(Workspace::of(*shown), nullptr);
}

}  // namespace
