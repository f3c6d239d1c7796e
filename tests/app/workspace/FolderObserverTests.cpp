#include <sys/inotify.h>

#include <utility>

#include "WorkspaceFixture.h"
#include "workspace/FolderObserver.h"

namespace {

TEST(FolderObserverFilter, StructuralChangesOutsideHiddenAndBuildFoldersCount) {
    struct Case {
        uint32_t mask;
        const char* path;
        bool relevant;
    };
    const Case cases[] = {
        {IN_CREATE, "/a.md", true},
        {IN_DELETE, "/sub/a.md", true},
        {IN_MOVED_FROM, "/a.md", true},
        {IN_MOVED_TO | IN_ISDIR, "/sub", true},
        {IN_MODIFY, "/a.md", false},
        {IN_ATTRIB, "/a.md", false},
        {IN_CLOSE_WRITE, "/a.md", false},
        {IN_CREATE, "/.hidden.md", false},
        {IN_CREATE, "/.git/index.lock", false},
        {IN_CREATE, "/sub/.cache/a.md", false},
        {IN_CREATE | IN_ISDIR, "/node_modules", true},
        {IN_CREATE, "/node_modules/pkg/readme.md", false},
        {IN_DELETE, "/app/DerivedData/Build/x.md", false},
        {IN_MOVE_SELF, "", true},  // the root itself moved
        {IN_DELETE_SELF, "", true},
        {IN_Q_OVERFLOW, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderObserver::isRelevant(c.mask, c.path), c.relevant) << c.mask << " " << c.path;
}

class FolderObserverTest : public WorkspaceFixture {
protected:
    // An observer of the root that watches its whole tree already.
    std::unique_ptr<FolderObserver> observe(std::optional<int> watchLimit = std::nullopt) {
        std::unique_ptr<FolderObserver> observer = FolderObserver::make(
            root, [this] { ++calls; }, watchLimit);
        if (observer) settleObserver(*observer);
        return observer;
    }

    // Returns once every change made so far has made its call, if it makes one.
    static void settleObserver(FolderObserver& observer) {
        bool settled = false;
        const QMetaObject::Connection connection =
            QObject::connect(&observer, &FolderObserver::settled, [&settled] { settled = true; });
        observer.settle();
        EXPECT_TRUE(waitFor([&settled] { return settled; }));
        QObject::disconnect(connection);
    }

    // The calls made since the last look, once every change made so far has made its call.
    int callsAfterSettling(FolderObserver& observer) {
        settleObserver(observer);
        return std::exchange(calls, 0);
    }

    // Waits for the call of a change after its quiet time, then for any other call it makes.
    int callsOf(FolderObserver& observer) {
        EXPECT_TRUE(waitFor([this] { return calls > 0; }));
        return callsAfterSettling(observer);
    }

    int calls = 0;
};

TEST_F(FolderObserverTest, AFileCreatedInASubfolderCallsOnce) {
    mkdir("sub/deeper");
    const auto observer = observe();
    ASSERT_TRUE(observer);
    write("sub/deeper/new.md");
    EXPECT_EQ(callsOf(*observer), 1);
}

TEST_F(FolderObserverTest, AFolderKeptInsideAHiddenFolderIsWatchedAllTheSame) {
    root = mkdir(".config/notes");  // only names below the root are tested for a leading dot
    const auto observer = observe();
    ASSERT_TRUE(observer);
    write("new.md");
    EXPECT_EQ(callsOf(*observer), 1);
}

TEST_F(FolderObserverTest, HiddenNamesAndContentChangesDoNotCount) {
    const QString note = write("note.md");
    mkdir(".git");
    const auto observer = observe();
    ASSERT_TRUE(observer);
    write(".hidden.md");
    write(".git/index");
    write("note.md", "changed contents\n");
    QFile::setPermissions(note, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(callsAfterSettling(*observer), 0);
}

TEST_F(FolderObserverTest, FoldersMadeLaterAreWatchedToo) {
    const auto observer = observe();
    ASSERT_TRUE(observer);
    mkdir("new/inner");
    // Two folders: two batches if the machine paused between them for longer than the quiet time.
    EXPECT_GE(callsOf(*observer), 1);
    write("new/inner/file.md");
    EXPECT_EQ(callsOf(*observer), 1);
    ASSERT_TRUE(QDir(root + "/new").rename("inner", "renamed"));
    EXPECT_EQ(callsOf(*observer), 1);
    write("new/renamed/file2.md");
    EXPECT_EQ(callsOf(*observer), 1) << "a folder renamed keeps its watch under its new name";
}

// How the changes of a burst fall into batches is ChangeBatch's rule, tested with given times; here a burst as the
// disk makes it reaches the callback in fewer calls than it has files, the last of which sees them all.
TEST_F(FolderObserverTest, ABurstOfFilesCallsFewerTimesThanItHasFilesAndTheLastCallSeesThemAll) {
    mkdir("burst");
    constexpr int files = 500;
    qsizetype seen = 0;
    std::unique_ptr<FolderObserver> observer = FolderObserver::make(root, [&] {
        ++calls;
        seen = QDir(root + "/burst").entryList(QDir::Files).size();
    });
    ASSERT_TRUE(observer);
    settleObserver(*observer);
    for (int i = 0; i < files; ++i) write(QStringLiteral("burst/file%1.md").arg(i));
    EXPECT_TRUE(waitFor([&seen] { return seen == files; }));
    settleObserver(*observer);
    EXPECT_LT(calls, files);
    EXPECT_EQ(seen, files);
}

TEST_F(FolderObserverTest, MovingTheRootCounts) {
    QTemporaryDir outside;
    const QString watched = outside.path() + "/watched";
    QDir().mkpath(watched);
    std::unique_ptr<FolderObserver> observer = FolderObserver::make(watched, [this] { ++calls; });
    ASSERT_TRUE(observer);
    settleObserver(*observer);
    ASSERT_TRUE(QDir(outside.path()).rename("watched", "moved"));
    EXPECT_EQ(callsOf(*observer), 1);
}

TEST_F(FolderObserverTest, RefusedWatchesLeaveNoObserverOrEndIt) {
    mkdir("a");
    mkdir("b");
    EXPECT_FALSE(FolderObserver::make(
        root, [] {}, 0));
    EXPECT_FALSE(FolderObserver::make(root + "/missing", [] {}));
    const auto observer = FolderObserver::make(
        root, [] {}, 2);
    ASSERT_TRUE(observer);
    bool failed = false;
    QObject::connect(observer.get(), &FolderObserver::failed, [&failed] { failed = true; });
    EXPECT_TRUE(waitFor([&failed] { return failed; }));
}

}  // namespace
