#include <sys/inotify.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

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
    std::unique_ptr<FolderObserver> observe(std::optional<int> watchLimit = std::nullopt) {
        std::unique_ptr<FolderObserver> observer = FolderObserver::make(
            root,
            [this](const FolderChanges& reported) {
                ++calls;
                lastCall.start();
                changes = reported;
            },
            watchLimit);
        wait(100);  // the folders below the root are watched on the watch's own thread
        return observer;
    }

    // The calls made within `milliseconds`.
    int callsWithin(int milliseconds) {
        wait(milliseconds);
        return std::exchange(calls, 0);
    }

    // The bytes of the paths of `folders`, below the root ("" for the root itself).
    std::set<std::string> paths(std::initializer_list<QString> folders) const {
        std::set<std::string> result;
        for (const QString& folder : folders)
            result.insert(QFile::encodeName(folder.isEmpty() ? root : root + '/' + folder).toStdString());
        return result;
    }

    int calls = 0;
    QElapsedTimer lastCall;
    FolderChanges changes;  // as the last call reported them
};

TEST_F(FolderObserverTest, AFileCreatedInASubfolderCallsOnce) {
    mkdir("sub/deeper");
    const auto observer = observe();
    ASSERT_TRUE(observer);
    write("sub/deeper/new.md");
    EXPECT_EQ(callsWithin(700), 1);
    EXPECT_EQ(changes.folders, paths({"sub/deeper"})) << "the folder whose entries changed, and no other";
    EXPECT_TRUE(changes.newFolders.empty());
}

TEST_F(FolderObserverTest, AFolderKeptInsideAHiddenFolderIsWatchedAllTheSame) {
    root = mkdir(".config/notes");  // only names below the root are tested for a leading dot
    const auto observer = observe();
    write("new.md");
    EXPECT_EQ(callsWithin(700), 1);
}

TEST_F(FolderObserverTest, HiddenNamesAndContentChangesDoNotCount) {
    const QString note = write("note.md");
    mkdir(".git");
    const auto observer = observe();
    write(".hidden.md");
    write(".git/index");
    write("note.md", "changed contents\n");
    QFile::setPermissions(note, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(callsWithin(700), 0);
}

TEST_F(FolderObserverTest, FoldersMadeLaterAreWatchedToo) {
    const auto observer = observe();
    mkdir("new/inner");
    EXPECT_EQ(callsWithin(700), 1);
    EXPECT_TRUE(changes.folders.contains(*paths({""}).begin()));
    EXPECT_TRUE(changes.newFolders.contains(*paths({"new"}).begin())) << "a new folder is to be read whole";
    write("new/inner/file.md");
    EXPECT_EQ(callsWithin(700), 1);
    EXPECT_EQ(changes.folders, paths({"new/inner"}));
    ASSERT_TRUE(QDir(root + "/new").rename("inner", "renamed"));
    EXPECT_EQ(callsWithin(700), 1);
    EXPECT_EQ(changes.folders, paths({"new"}));
    EXPECT_EQ(changes.newFolders, paths({"new/renamed"}));
    write("new/renamed/file2.md");
    EXPECT_EQ(callsWithin(700), 1) << "a folder renamed keeps its watch under its new name";
}

TEST_F(FolderObserverTest, ABurstOfFilesCallsOnceAfterItEnds) {
    mkdir("burst");
    const auto observer = observe();
    QElapsedTimer burst;
    burst.start();
    QElapsedTimer sinceLast;
    qint64 longestGap = 0;
    for (int i = 0; i < 500; ++i) {
        if (sinceLast.isValid()) longestGap = std::max(longestGap, sinceLast.elapsed());
        write(QStringLiteral("burst/file%1.md").arg(i));
        sinceLast.start();
        if (i % 25 == 24) wait(100);  // 500 files over about two seconds
    }
    wait(900);
    // A pause the machine stretched to the quiet time ends a batch there: that proves nothing about the rule.
    const bool stretched = longestGap >= 180;
    EXPECT_TRUE(calls == 1 || (stretched && calls > 1)) << calls << " calls, burst of " << burst.elapsed() << " ms";
    // The call comes 0.12 s after the batch that ends 0.18 s after the last change.
    EXPECT_GE(sinceLast.elapsed() - lastCall.elapsed(), 250);
    EXPECT_LE(sinceLast.elapsed() - lastCall.elapsed(), 700);
}

TEST_F(FolderObserverTest, MovingTheRootCounts) {
    QTemporaryDir outside;
    const QString watched = outside.path() + "/watched";
    QDir().mkpath(watched);
    std::unique_ptr<FolderObserver> observer = FolderObserver::make(watched, [this](const FolderChanges& reported) {
        ++calls;
        changes = reported;
    });
    wait(100);
    ASSERT_TRUE(QDir(outside.path()).rename("watched", "moved"));
    EXPECT_EQ(callsWithin(700), 1);
    EXPECT_TRUE(changes.everything) << "the root itself moved: all of it is to be read again";
}

TEST_F(FolderObserverTest, RefusedWatchesLeaveNoObserverOrEndIt) {
    mkdir("a");
    mkdir("b");
    EXPECT_FALSE(FolderObserver::make(
        root, [](const FolderChanges&) {}, 0));
    EXPECT_FALSE(FolderObserver::make(root + "/missing", [](const FolderChanges&) {}));
    const auto observer = FolderObserver::make(
        root, [](const FolderChanges&) {}, 2);
    ASSERT_TRUE(observer);
    bool failed = false;
    QObject::connect(observer.get(), &FolderObserver::failed, [&failed] { failed = true; });
    EXPECT_TRUE(waitFor([&failed] { return failed; }, 3000));
}

}  // namespace
