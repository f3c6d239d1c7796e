/*
 * Checks how a private folder is judged and chosen. The judge cases are made-up stat results, so
 * they need neither files nor a second user. The locate tests use real temporary folders and pass
 * the user id as an argument, which lets one process play a foreign owner. The expected order is
 * the runtime folder, then a fallback named after the user id, then an empty string.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "shell/SingleInstanceFolder.h"

namespace {

using SingleInstanceFolder::Verdict;

TEST(SingleInstanceFolder, OnlyAFolderOfTheUserClosedToOthersIsPrivate) {
    constexpr uid_t user = 1000;
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        Verdict verdict;
    };
    // 0710 and 0702 each open the folder to one class of users by one bit, so a check of the read
    // bits alone would miss both. The link carries 0777 and must be told by its type before its
    // mode counts, or it would come out as OpenToOthers.
    const Case cases[] = {
        {"0700 folder of the user", S_IFDIR | 0700, user, Verdict::Private},
        {"0755 folder", S_IFDIR | 0755, user, Verdict::OpenToOthers},
        {"group may enter", S_IFDIR | 0710, user, Verdict::OpenToOthers},
        {"others may write", S_IFDIR | 0702, user, Verdict::OpenToOthers},
        {"folder of another user", S_IFDIR | 0700, 1001, Verdict::OwnedByAnotherUser},
        {"root's folder", S_IFDIR | 0700, 0, Verdict::OwnedByAnotherUser},
        {"symbolic link", S_IFLNK | 0777, user, Verdict::SymbolicLink},
        {"regular file", S_IFREG | 0600, user, Verdict::NotAFolder},
        {"socket", S_IFSOCK | 0700, user, Verdict::NotAFolder},
    };
    for (const Case& c : cases) {
        struct stat status {};
        status.st_mode = c.mode;
        status.st_uid = c.owner;
        EXPECT_EQ(SingleInstanceFolder::judge(status, user), c.verdict) << c.what;
    }
}

class SingleInstanceFolderLocation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(temporary.isValid());
    }
    QString fallback(uid_t user = ::getuid()) const {
        return temporary.filePath(QStringLiteral("quillory-%1").arg(user));
    }

    QTemporaryDir runtime;    // 0700 and ours, as a session's runtime folder is
    QTemporaryDir temporary;  // stands for the shared temporary folder
};

TEST_F(SingleInstanceFolderLocation, APrivateRuntimeFolderIsUsedAsItIs) {
    EXPECT_EQ(SingleInstanceFolder::locate(runtime.path(), temporary.path(), ::getuid()), runtime.path());
    EXPECT_FALSE(QFile::exists(fallback()));
}

TEST_F(SingleInstanceFolderLocation, ARuntimeFolderThatCannotBeTrustedGivesWayToAPrivateOne) {
    const QString open = runtime.filePath("open");
    // The umask can narrow the mode given to mkdir: 077 would turn 0755 into 0700, a private
    // folder. The chmod that follows sets the mode regardless.
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0755), 0);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const QString link = runtime.filePath("link");
    ASSERT_TRUE(QFile::link(runtime.path(), link));

    for (const QString& refused :
         {QString(), QStringLiteral("relative/run"), runtime.filePath("missing"), open, link}) {
        // Without this, a fallback left by the round before would hide a call that fails to create
        // one.
        QDir(fallback()).removeRecursively();
        EXPECT_EQ(SingleInstanceFolder::locate(refused, temporary.path(), ::getuid()), fallback())
            << refused.toStdString();
        // lstat does not follow links, so a link in the fallback's place would fail the folder
        // check.
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(fallback()).constData(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_EQ(status.st_uid, ::getuid());
    }
    // The last round left its fallback in place, so this call has to accept an existing folder.
    EXPECT_EQ(SingleInstanceFolder::locate({}, temporary.path(), ::getuid()), fallback()) << "found again";
}

TEST_F(SingleInstanceFolderLocation, AFallbackSomeoneElseMadeFirstMeansNoFolder) {
    // Made by this process, so it belongs to another user from the faked user's point of view.
    constexpr uid_t otherUser = 4242;
    ASSERT_TRUE(QDir().mkdir(fallback(otherUser)));
    EXPECT_EQ(SingleInstanceFolder::locate({}, temporary.path(), otherUser), QString());

    // Ours, but opened to others, or a link to a folder that is private: neither is taken.
    ASSERT_EQ(::mkdir(QFile::encodeName(fallback()).constData(), 0700), 0);
    ::chmod(QFile::encodeName(fallback()).constData(), 0777);
    EXPECT_EQ(SingleInstanceFolder::locate({}, temporary.path(), ::getuid()), QString());
    EXPECT_EQ(QFile::permissions(fallback()) & QFile::WriteOther, QFile::WriteOther) << "left as it was";

    // The link needs the fallback's own name, so the folder has to go first. Its target is private
    // and ours, so following the link would wrongly accept it.
    ASSERT_TRUE(QDir(fallback()).removeRecursively());
    ASSERT_TRUE(QFile::link(runtime.path(), fallback()));
    EXPECT_EQ(SingleInstanceFolder::locate({}, temporary.path(), ::getuid()), QString());
}

}  // namespace
