/*
 * Checks the workspace of a folder: which paths belong to it, its recent files, when it counts as
 * stale, and how its scans run. Scans are asynchronous, so a test starts one with refresh() or
 * folderChanged() and waits with scanned() before it reads files() or a sidebar. generation() goes
 * up with each scan started and so shows how many requests became scans. Tests that care about
 * superseded or abandoned scans also call settleScans(), because scanned() looks only at a live
 * workspace's current state.
 */
#include "WorkspaceFixture.h"

namespace {

using Clock = Workspace::Clock;
using std::chrono::seconds;

class WorkspaceTest : public WorkspaceFixture {};

TEST_F(WorkspaceTest, ContainsPathsBelowTheRootOnly) {
    const std::shared_ptr<Workspace> notes = Workspace::make("/tmp/../tmp/notes/", 1);
    // The limit of one watch keeps a workspace on "/" from watching the whole disk.
    const std::shared_ptr<Workspace> everything = Workspace::make("/", 1);
    struct Case {
        const Workspace& workspace;
        const char* path;
        bool contained;
    };
    // A path must continue the root with a whole component: "/tmp/notesbook" shares its first
    // letters but lies elsewhere, and the root itself is not inside itself. ".." is resolved
    // before the comparison. The root "/" already ends in a separator, so adding another one
    // before comparing would lose "/a.md".
    const Case cases[] = {
        {*notes, "/tmp/notes/a.md", true},      {*notes, "/tmp/notes/deep/er/b.md", true},
        {*notes, "/tmp/notes", false},          {*notes, "/tmp/notes/", false},
        {*notes, "/tmp/notesbook/a.md", false}, {*notes, "/tmp/other/../notes/c.md", true},
        {*everything, "/etc/hosts", true},      {*everything, "/a.md", true},
    };
    EXPECT_EQ(notes->rootPath(), "/tmp/notes");
    for (const Case& c : cases) EXPECT_EQ(c.workspace.contains(QUrl::fromLocalFile(c.path)), c.contained) << c.path;
    // The path would match, but only a local file can lie in the folder.
    EXPECT_FALSE(notes->contains(QUrl("https://example.com/tmp/notes/a.md")));
}

TEST_F(WorkspaceTest, RecentFilesKeepTheTwentyLatestInsideTheFolderWithoutDuplicates) {
    const std::shared_ptr<Workspace> workspace = Workspace::make(root);
    // Neither a file outside the root nor an empty URL may enter the list.
    workspace->noteOpened(url("/elsewhere/outside.md"));
    workspace->noteOpened({});
    EXPECT_TRUE(workspace->recent().isEmpty());
    // One more than the list holds: note1 drops off the end, which leaves note21 in front and
    // note2 last. None of these files is on disk, so the list goes by paths alone.
    for (int i = 1; i <= 21; ++i) workspace->noteOpened(url(root + QStringLiteral("/note%1.md").arg(i)));
    ASSERT_EQ(workspace->recent().size(), 20);
    EXPECT_EQ(workspace->recent().front(), url(root + "/note21.md"));
    EXPECT_EQ(workspace->recent().back(), url(root + "/note2.md"));
    // Another spelling of a listed file moves its entry to the front instead of adding one, so the
    // size stays at 20.
    workspace->noteOpened(url(root + "/sub/../note5.md"));
    EXPECT_EQ(workspace->recent().size(), 20);
    EXPECT_EQ(workspace->recent().front(), url(root + "/note5.md"));
    EXPECT_EQ(workspace->recent().count(url(root + "/note5.md")), 1);
}

TEST_F(WorkspaceTest, AFolderIsStaleAfterNinetySecondsWatchedOrThreeUnwatched) {
    const Clock::time_point now = Clock::now();
    struct Case {
        bool scanning;
        std::optional<Clock::time_point> lastRead;
        bool watched;
        bool stale;
    };
    // The ages lie on either side of the limits, 89 and 91 seconds for 90, 2 and 4 for 3. A scan
    // under way outweighs any age, even 600 seconds unwatched.
    const Case cases[] = {
        {false, std::nullopt, true, true},  // never read
        {true, std::nullopt, true, false},  // a scan is under way
        {false, now - seconds(89), true, false},  {false, now - seconds(91), true, true},
        {false, now - seconds(2), false, false},  {false, now - seconds(4), false, true},
        {true, now - seconds(600), false, false},
    };
    // `now` is passed in, so the ages are exact however slowly the test runs. The age in a failure
    // message is in ticks of the clock, not seconds, and -1 stands for never read.
    for (const Case& c : cases)
        EXPECT_EQ(Workspace::isStale(c.scanning, c.lastRead, c.watched, now), c.stale)
            << c.scanning << " " << c.watched << " " << (c.lastRead ? (now - *c.lastRead).count() : -1);
}

TEST_F(WorkspaceTest, ChangesDuringAScanCauseExactlyOneMoreScan) {
    write("a.md");
    const std::shared_ptr<Workspace> workspace = Workspace::make(root);
    workspace->refresh();
    // The refresh is generation 1. The five changes arrive while it runs and are folded into a
    // single scan after it, generation 2; scanned() waits for that one too.
    for (int i = 0; i < 5; ++i) workspace->folderChanged();
    ASSERT_TRUE(scanned(*workspace));
    EXPECT_EQ(workspace->generation(), 2);
    EXPECT_EQ(workspace->files().size(), 1U);
    workspace->folderChanged();  // none under way: at once
    EXPECT_EQ(workspace->generation(), 3);
    EXPECT_TRUE(workspace->scanning());
    ASSERT_TRUE(scanned(*workspace));
}

TEST_F(WorkspaceTest, OnlyTheNewestScanIsDelivered) {
    write("a.md");
    const std::shared_ptr<Workspace> workspace = Workspace::make(root);
    int changes = 0;
    QObject::connect(workspace.get(), &Workspace::changed, [&changes] { ++changes; });
    workspace->refresh();
    // Unlike folderChanged(), a second refresh() does not wait for the scan under way but replaces
    // it, so the generation is 2 at once and only that result counts.
    workspace->refresh();
    EXPECT_TRUE(workspace->scanning());
    ASSERT_TRUE(scanned(*workspace));
    // The replaced scan may finish after the newest one. Waiting for it here gives a late result
    // the chance to show up in the count.
    Workspace::settleScans();
    EXPECT_EQ(changes, 1) << "the first request's result, if any came, was dropped";
    EXPECT_EQ(workspace->generation(), 2);
}

TEST_F(WorkspaceTest, TheFirstReadListsEveryEditableFileOfTheTree) {
    for (const char* name : {"b/deep/c.md", "a.md", "notes.txt", "picture.png", ".hidden.md", "node_modules/x.md"})
        write(name);
    const std::shared_ptr<Workspace> workspace = Workspace::make(root);
    EXPECT_TRUE(workspace->tree()->children.empty()) << "no scan before one is asked for";
    workspace->refresh();
    ASSERT_TRUE(scanned(*workspace));
    QStringList files;
    for (const Workspace::Item::Ptr& file : workspace->files())
        files.append(QString::fromStdU16String(file->relativePath));
    // Files of a folder come before those of its subfolders, so notes.txt precedes b/deep/c.md.
    // The picture, the hidden file and everything in node_modules are left out.
    EXPECT_EQ(files, (QStringList{"a.md", "notes.txt", "b/deep/c.md"}));
}

TEST_F(WorkspaceTest, AWorkspaceLetGoOfDuringItsScanDropsTheResult) {
    // Many folders make it likely that the scan is still running when the workspace is let go of.
    // There is nothing to compare afterwards: the test passes if the late result does no harm.
    for (int i = 0; i < 200; ++i) write(QStringLiteral("f%1/n.md").arg(i));
    std::shared_ptr<Workspace> workspace = Workspace::make(root);
    workspace->refresh();
    workspace.reset();
    Workspace::settleScans();
    BackgroundRelease::wait();
}

TEST_F(WorkspaceTest, AFolderThatDisappearsIsShownUnavailable) {
    write("a.md");
    EditorWindow* shown = editorInFolder();
    FileSidebar* side = sidebar(shown);
    EXPECT_EQ(side->status(), "1 document");
    folder.remove();
    // Asked for directly, so the outcome does not hang on the observer noticing the removal.
    Workspace::of(*shown)->refresh();
    ASSERT_TRUE(scanned(*Workspace::of(*shown)));
    EXPECT_EQ(side->status(), "Folder unavailable");
    EXPECT_EQ(side->model().rowCount(), 0);
}

TEST_F(WorkspaceTest, AFileMadeByAnotherProgramAppears) {
    write("a.md");
    EditorWindow* shown = editorInFolder();
    ASSERT_TRUE(Workspace::of(*shown)->isWatched());
    write("sub/made elsewhere.md");
    // No refresh is requested here: the count can reach 2 only if the watch reports the change,
    // and the file lies in a folder that is new as well.
    EXPECT_TRUE(waitFor([shown] { return Workspace::of(*shown)->files().size() == 2; }));
    EXPECT_EQ(sidebar(shown)->status(), "2 documents");
}

TEST_F(WorkspaceTest, WithoutWatchesTheWorkspaceGoesOnWithoutAnObserver) {
    mkdir("a");
    mkdir("b");
    const std::shared_ptr<Workspace> refused = Workspace::make(root, 0);
    EXPECT_FALSE(refused->isWatched());
    // The root is watched, but the watches run out below it: the workspace goes on without an observer.
    const std::shared_ptr<Workspace> starved = Workspace::make(root, 2);
    EXPECT_TRUE(waitFor([&starved] { return !starved->isWatched(); }));
}

}  // namespace
