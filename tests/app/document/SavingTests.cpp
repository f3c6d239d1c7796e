// Reading and writing a document: bytes back as they were, atomic saves, edited marks and closing.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QtEndian>
#include <cerrno>

#include "DocumentFixture.h"
#include "FileSizeLimit.h"
#include "WithoutPermissionOverride.h"
#include "document/FileReader.h"
#include "document/FileWriter.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorLayout.h"
#include "window/NoticeBar.h"

namespace {
// An empty subclass gives these tests a suite name of their own; the helpers and the recorded
// lists such as errors, asked and answers come from DocumentFixture. GoogleTest builds a fresh
// fixture for each test, so nothing recorded carries over from one test to the next, but it does
// pile up inside a test that loops.
class Saving : public DocumentFixture {};

TEST_F(Saving, WritesTheBytesBackAsTheyWereRead) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"byte order mark kept", QByteArray("\xEF\xBB\xBF# Title\nbody\n")},
        {"no byte order mark added", QByteArray("# Title\nbody\n")},
        {"CR LF first line, LF elsewhere", QByteArray("first\r\nsecond\nthird\n")},
        {"lone CR and no final newline", QByteArray("a\rb\r\nc")},
        {"non-ASCII text", QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80\n")},
        {"empty file", QByteArray()},
        {"long runs of ASCII between other sequences",
         QByteArray("plain words for a while, then caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80\r\n").repeated(4000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QStringLiteral("round trip.md"), c.bytes);
        MarkdownDocument* document = open(file);
        ASSERT_TRUE(document);
        // Nothing is typed, so a difference in the bytes can only come from reading or writing.
        // Saving to the document's own address must also not count as saving over a file open in
        // another tab.
        EXPECT_TRUE(document->saveTo(document->fileURL()));
        EXPECT_EQ(contents(file), c.bytes);
        // Every case writes the same path, so the document of this one is closed before the next
        // case puts other bytes there.
        controller.close(*document);
        settle();
    }
}

// The document holds the text only until its window takes it over; the bytes to store are the same on
// either side of that hand-over, and a read that fails leaves both as they were.
TEST_F(Saving, TheTextSurvivesTheHandOverToTheWindow) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"byte order mark", QByteArray("\xEF\xBB\xBF# Title\r\nbody\n"), QStringLiteral("# Title\r\nbody\n")},
        {"far from ASCII", QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80\n"),
         QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80\n")},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This document is made directly and not by the controller, so the test itself builds its
        // window and closes it at the end of each case.
        MarkdownDocument document;
        document.read(c.bytes);
        // The length is given because a QByteArray made from a plain C string would stop at the
        // zero byte and hold just "a". A zero byte is valid UTF-8 and is refused all the same, and
        // the refusal has to come before the text already read is touched.
        EXPECT_THROW(document.read(QByteArray("a\0b", 3)), EditorCore::InapplicableEncoding);
        EXPECT_EQ(document.data(), c.bytes);
        // From here on the window holds the text, so the same data() call has to put the bytes
        // together from the editor's text and the remembered mark. The string compared below has
        // no byte order mark in it: the mark is never part of what the user edits.
        document.makeWindowControllers();
        EXPECT_EQ(document.windowController()->string(), c.text);
        EXPECT_EQ(document.data(), c.bytes);
        // The byte 0xFF cannot occur anywhere in UTF-8. This repeats the failed read after the
        // hand-over, when a careless read could clear the window's text as well as the document's
        // own state.
        EXPECT_THROW(document.read(QByteArray("\xFF")), EditorCore::InapplicableEncoding);
        EXPECT_EQ(document.windowController()->string(), c.text);
        EXPECT_EQ(document.data(), c.bytes);
        document.close();
    }
}

TEST_F(Saving, KeepsTheByteOrderMarkAfterTheWholeTextIsReplaced) {
    const QString marked = write(QStringLiteral("marked.md"), "\xEF\xBB\xBFold\n");
    const QString plain = write(QStringLiteral("plain.md"), "old\n");
    // Both files get the same replacement, so the three mark bytes are the only difference allowed
    // between the results. Selecting everything cannot select the mark, since the editor does not
    // hold it; the document has to remember it from the read and put it back when saving.
    for (const QString& file : {marked, plain}) {
        MarkdownDocument* document = open(file);
        document->windowController()->text()->selectAll();
        document->windowController()->text()->replaceSelectedText(QStringLiteral("new\r\n"));
        EXPECT_TRUE(document->isDocumentEdited());
        ASSERT_TRUE(document->save());
        EXPECT_FALSE(document->isDocumentEdited());
    }
    EXPECT_EQ(contents(marked), QByteArray("\xEF\xBB\xBFnew\r\n"));
    EXPECT_EQ(contents(plain), QByteArray("new\r\n"));
}

TEST_F(Saving, AFailedSaveKeepsTheOldFileAndTheDocumentEdited) {
    const QString file = write(QStringLiteral("notes.md"), "original\n");
    MarkdownDocument* document = open(file);
    // The new text comes to 55 bytes, 46 typed and 9 from the file, well over the limit of 16 set
    // below, while the 9 original bytes fit under it.
    type(document, QStringLiteral("a longer text than the file size limit allows\n"));
    bool saved = false;
    {
        const FileSizeLimit full(16);
        // Writing past the file size limit raises SIGXFSZ, which by default ends the process. Only
        // while the signal is ignored does the write return EFBIG instead, so this is checked
        // before the save relies on it.
        struct sigaction ignored {};
        sigaction(SIGXFSZ, nullptr, &ignored);
        EXPECT_EQ(ignored.sa_handler, SIG_IGN);
        saved = document->save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(contents(file), QByteArray("original\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QStringLiteral("The document “notes.md” could not be saved as “notes.md”.\n") +
                             FileReader::systemError(EFBIG));
    // Hidden files are listed too, because a leftover temporary file whose name starts with a dot
    // would otherwise go unnoticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.md")});
}

// A disk that fills while a file is written in place: the old text goes back, and nothing about the file tells the
// watcher of a change by another program. A file of the user's gets its modification time back; one of another user's
// that the user may write cannot, and the document takes the restored file as its version.
TEST_F(Saving, AFailedSaveInPlaceIsNoChangeByAnotherProgram) {
    // The second name given to the file below makes the save write in place, and such a save is
    // refused unless there is a recovery folder to hold its record.
    controller.startJournal(recoveryRoot());
    const QByteArray old = QByteArray("an old line of the file\n").repeated(40);
    for (const bool othersFile : {false, true}) {
        SCOPED_TRACE(othersFile ? "another user's file" : "the user's own file");
        const QString file = write(QStringLiteral("notes.md"), old);
        const QString link = path(QStringLiteral("other name.md"));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        if (othersFile) {
            // Mode 0666 lets any user write the text, but setting a file's times to chosen values
            // is reserved for its owner. That is what separates the two passes: the old bytes can
            // go back in both, the old modification time only in the first. Changing the owner
            // takes a privileged process.
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 4242, 4242), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        }
        MarkdownDocument* document = open(file);
        const std::optional<FileIdentity> before = FileIdentity::ofPath(file);
        // The marker is left unedited, so a change to its file shows up as new text in its window,
        // which the wait below can look for.
        MarkdownDocument* marker = open(write(QStringLiteral("marker.md"), "before\n"));
        type(document, QString(2000, QLatin1Char('x')));
        bool saved = false;
        {
            // The old text is 24 bytes times 40, or 960, which puts the limit at 1460. The new
            // text needs 2960, so the write fails only after it has gone past the old end of the
            // file, while a backup of 960 bytes and its way back both fit under the limit.
            const FileSizeLimit full(old.size() + 500);
            // A privileged process passes permission checks whatever the mode bits say, which
            // would make the test meaningless. The assertion demands that the override is off or
            // that the process is not root to begin with. Both guards end with the block, so the
            // checks after it run under normal conditions.
            const WithoutPermissionOverride user;
            ASSERT_TRUE(user.active() || ::geteuid() != 0);
            saved = document->save();
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(contents(file), old);
        EXPECT_TRUE(document->isDocumentEdited());
        if (!othersFile) {
            EXPECT_EQ(FileIdentity::ofPath(file), before) << "its time set back too";
        }

        // Another file of the folder changes after the save: once the watcher has passed that on, it has passed on
        // whatever the save did to the document's file.
        QFile changed(path(QStringLiteral("marker.md")));
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        changed.write("after\n");
        changed.close();
        ASSERT_TRUE(
            waitUntil([&] { return marker->windowController()->string() == QStringLiteral("after\n"); }, 30'000));
        EXPECT_EQ(document->windowController()->layout().notice().message().toStdString(), "");
        // The document's base has to match the file as it is now, in both passes. For the other
        // user's file that means a newer modification time than before the save; keeping the
        // earlier identity would make the document's own repair look like a foreign change.
        EXPECT_EQ(document->base(), FileIdentity::ofPath(file));

        controller.closeAll();
        settle();
        // Both names must go before the next pass, since link() fails when the new name exists
        // already. The errors are cleared because each pass expects exactly one.
        QFile::remove(file);
        QFile::remove(link);
        errors.clear();
    }
}

// A file the user may write in a folder they may not: no new file can take its place, so it is written in place, with
// its backup in the recovery folder meanwhile.
TEST_F(Saving, AWritableFileInAFolderThatIsNotIsSavedInPlace) {
    controller.startJournal(recoveryRoot());
    QDir(folder.path()).mkdir(QStringLiteral("locked"));
    const QString locked = path(QStringLiteral("locked"));
    const QString file = write(QStringLiteral("locked/notes.md"), "old text\n");
    const std::optional<FileIdentity> before = FileIdentity::ofPath(file);
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("new "));
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // though the file inside stays writable. The file is therefore written and opened first, and
    // the permission is given back straight after the save so that the folder can be cleaned up.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    bool saved = false;
    {
        const WithoutPermissionOverride user;
        ASSERT_TRUE(user.active() || ::geteuid() != 0);
        saved = document->save();
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_TRUE(saved) << (errors.empty() ? std::string() : errors[0].toStdString());
    EXPECT_EQ(contents(file), QByteArray("new old text\n"));
    // The same inode shows that the bytes went into the existing file; replacing it by renaming a
    // new one over it would have changed the number.
    EXPECT_EQ(FileIdentity::ofPath(file)->inode, before->inode);
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.md")});
    EXPECT_EQ(filesUnder(recoveryRoot()), QStringList()) << "no backup or record left behind";
}

// A disk that fills part-way: the reason, not "Unknown error".
TEST_F(Saving, AShortWriteSaysWhy) {
    // Linux answers every write to this device with ENOSPC, so a full disk can be had without
    // filling one. Unbuffered mode keeps QFile from holding bytes of its own, as the writing goes
    // through the raw descriptor.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const Result<void> written = FileWriter::writeAll(full.handle(), QByteArray(100'000, 'x'));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), FileReader::systemError(ENOSPC));
    // The comparison above uses the same function for both sides and would pass with any wording;
    // the literal text makes sure that the reason is a readable one.
    EXPECT_EQ(written.error(), QStringLiteral("No space left on device"));
}

TEST_F(Saving, TheFileKeepsItsPermissionsAttributesAndAccessList) {
    const QString file = write(QStringLiteral("notes.md"), "old\n");
    const QByteArray name = QFile::encodeName(file);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    // The 9 is the length of "elsewhere" without its final zero. When the value is read back, the
    // buffer is filled with zeros beforehand, so the string comparison finds an end.
    ASSERT_EQ(::setxattr(name.constData(), "user.origin", "elsewhere", 9, 0), 0);
    // An access list that lets user 4242 write the file: the binary form the system keeps in an attribute.
    const auto entry = [](quint16 tag, quint16 permissions, quint32 id) {
        // Each entry is 8 bytes, little-endian whatever the machine: tag at offset 0, permissions
        // at 2, id at 4. After the 4-byte header the five entries bring the list to 44 bytes,
        // which fits easily in the 256-byte buffer it is read back into.
        QByteArray bytes(8, Qt::Uninitialized);
        qToLittleEndian(tag, bytes.data());
        qToLittleEndian(permissions, bytes.data() + 2);
        qToLittleEndian(id, bytes.data() + 4);
        return bytes;
    };
    QByteArray list(4, Qt::Uninitialized);
    qToLittleEndian(quint32(2), list.data());
    list += entry(0x01, 6, 0xFFFFFFFF) + entry(0x02, 6, 4242) + entry(0x04, 4, 0xFFFFFFFF) +
            entry(0x10, 6, 0xFFFFFFFF) + entry(0x20, 0, 0xFFFFFFFF);
    // Not every file system supports access lists, so a refusal here only skips the check of the
    // list at the end. Ownership is treated the same way: it is changed and compared only when the
    // test runs as root.
    const bool lists = ::setxattr(name.constData(), "system.posix_acl_access", list.constData(),
                                  static_cast<size_t>(list.size()), 0) == 0;
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name.constData(), 4242, 4343), 0);
    }
    // This is read only after the list and the owner are set, because setting an access list can
    // change the group bits of the mode. Comparing with the 0640 given above could then fail
    // without the save being at fault.
    struct stat before {};
    ::stat(name.constData(), &before);

    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("new "));
    ASSERT_TRUE(document->save());
    EXPECT_EQ(contents(file), QByteArray("new old\n"));
    struct stat after {};
    ::stat(name.constData(), &after);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    if (root) {
        EXPECT_EQ(after.st_uid, 4242u) << "the owner can still read it";
        EXPECT_EQ(after.st_gid, 4343u);
    }
    char value[64] = {};
    EXPECT_EQ(::getxattr(name.constData(), "user.origin", value, sizeof value), 9);
    EXPECT_STREQ(value, "elsewhere");
    if (lists) {
        QByteArray kept(256, Qt::Uninitialized);
        const ssize_t size = ::getxattr(name.constData(), "system.posix_acl_access", kept.data(), 256);
        ASSERT_GT(size, 0);
        EXPECT_EQ(kept.left(size), list);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.md")});
}

TEST_F(Saving, EveryHardLinkSeesTheNewText) {
    controller.startJournal(recoveryRoot());
    const QString file = write(QStringLiteral("notes.md"), "old text that is longer\n");
    const QString other = path(QStringLiteral("other name.md"));
    // With two names for one inode, renaming a new file over one of them would leave the other on
    // the old text. The save has to write into the shared inode instead.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    MarkdownDocument* document = open(file);
    document->windowController()->text()->selectAll();
    document->windowController()->text()->replaceSelectedText(QStringLiteral("new\n"));
    ASSERT_TRUE(document->save());
    EXPECT_EQ(contents(file), QByteArray("new\n"));
    EXPECT_EQ(contents(other), QByteArray("new\n"));
    // The text shrinks from 24 bytes to 4. Writing in place without cutting the file would leave
    // the last 20 old bytes behind the new ones.
    EXPECT_EQ(QFileInfo(file).size(), 4) << "the old text's tail is gone";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no backup left behind";
    EXPECT_EQ(filesUnder(recoveryRoot()), QStringList()) << "no record of the save left behind";
    // Another program's later change is noticed: the document knows the file it wrote.
    EXPECT_EQ(document->base(), FileIdentity::ofPath(file));
}

// Without a recovery folder for its record, a save in place could be neither finished nor undone after a crash: it is
// refused, and changes nothing.
TEST_F(Saving, ASaveInPlaceWithoutARecoveryFolderIsRefused) {
    // A folder cannot be made below a regular file, and that holds for root too, so this blocks
    // the journal more dependably than permission bits would.
    write(QStringLiteral("blocked"), "a file where the folder should be");
    controller.startJournal(path(QStringLiteral("blocked/recovery")));
    const QString file = write(QStringLiteral("notes.md"), "old\n");
    ASSERT_EQ(
        ::link(QFile::encodeName(file).constData(), QFile::encodeName(path(QStringLiteral("link.md"))).constData()), 0);
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("new "));
    EXPECT_FALSE(document->save());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("cannot keep a record to finish or undo the save after a crash")))
        << errors[0].toStdString();
    EXPECT_EQ(contents(file), QByteArray("old\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    // The three files are the blocker and the two names of the note; a fourth would be a backup
    // left by the refused save.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(Saving, SymbolicLinksStayLinks) {
    struct Case {
        const char* name;
        QString link;
        QString target;  // relative to the folder
        QString writes;  // the file that holds the text afterwards
    };
    QDir(folder.path()).mkpath(QStringLiteral("sub"));
    write(QStringLiteral("sub/real.md"), "old\n");
    // A relative target is resolved from the folder the link is in, not from the working
    // directory. The second link points to the first, so saving through chain.md has to follow two
    // steps, chain.md to relative.md to sub/real.md.
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/real.md"), path(QStringLiteral("relative.md"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("relative.md")), path(QStringLiteral("chain.md"))));
    const Case cases[] = {
        {"relative link", path(QStringLiteral("relative.md")), {}, path(QStringLiteral("sub/real.md"))},
        {"link to a link", path(QStringLiteral("chain.md")), {}, path(QStringLiteral("sub/real.md"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkdownDocument* document = open(c.link);
        type(document, QStringLiteral("+"));
        ASSERT_TRUE(document->save());
        // Renaming a new file over the link's own name would turn the link into a plain file and
        // leave the real one on its old text, which is why the final target must be found before
        // writing.
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(contents(c.writes), contents(c.link));
        EXPECT_TRUE(contents(c.writes).startsWith('+'));
        // Both cases end at the same real file, so the first document is closed before the second
        // link is opened.
        document->close();
        settle();
    }
    // A link whose target does not exist yet: the target is made, the link stays.
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/later.md"), path(QStringLiteral("dangling.md"))));
    MarkdownDocument* document = controller.makeUntitledDocument();
    document->makeWindowControllers();
    type(document, QStringLiteral("made\n"));
    ASSERT_TRUE(document->saveTo(QUrl::fromLocalFile(path(QStringLiteral("dangling.md")))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("dangling.md"))).isSymLink());
    EXPECT_EQ(contents(path(QStringLiteral("sub/later.md"))), QByteArray("made\n"));
}

TEST_F(Saving, SavingWhereNoFileCanBeFailsAndChangesNothing) {
    // The path used below treats this file as a folder, which no user can write through. The
    // document must take its new address and lose its edited mark only once the bytes are stored,
    // so after the failure it is still untitled and edited.
    const QString blocker = write(QStringLiteral("blocker"), "a file, not a folder");
    MarkdownDocument* document = controller.makeUntitledDocument();
    document->makeWindowControllers();
    type(document, QStringLiteral("text"));
    EXPECT_FALSE(document->saveTo(QUrl::fromLocalFile(blocker + QStringLiteral("/notes.md"))));
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(contents(blocker), QByteArray("a file, not a folder"));
}

TEST_F(Saving, SaveAsMovesTheDocumentAndNotesItAsRecent) {
    MarkdownDocument* document = controller.makeUntitledDocument();
    document->makeWindowControllers();
    type(document, QStringLiteral("# Draft\n"));
    int renamed = 0;
    QObject::connect(document, &MarkdownDocument::fileURLChanged, [&] { ++renamed; });
    const QUrl url = QUrl::fromLocalFile(path(QStringLiteral("Draft ü.md")));
    ASSERT_TRUE(document->saveTo(url));
    // The second save goes to the address the document already has, so the signal must not fire
    // again and the count stays at 1.
    ASSERT_TRUE(document->saveTo(url));
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(document->displayName(), QStringLiteral("Draft ü.md"));
    EXPECT_EQ(contents(url.toLocalFile()), QByteArray("# Draft\n"));
    EXPECT_EQ(controller.recent().urls().value(0), url);
}

TEST_F(Saving, SaveAsOntoAFileOpenInAnotherTabIsRefused) {
    const QString file = write(QStringLiteral("notes.md"), "on disk\n");
    MarkdownDocument* open = this->open(file);
    MarkdownDocument* draft = controller.makeUntitledDocument();
    draft->makeWindowControllers();
    type(draft, QStringLiteral("draft\n"));
    // The extra "./" spells the same file differently. Comparing the paths as plain text would
    // miss the match and let the draft overwrite a file that another tab is showing.
    EXPECT_FALSE(draft->saveTo(QUrl::fromLocalFile(path(QStringLiteral("./notes.md")))));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("“notes.md” is open in another tab"))) << errors[0].toStdString();
    EXPECT_EQ(contents(file), QByteArray("on disk\n"));
    EXPECT_TRUE(draft->fileURL().isEmpty());
    EXPECT_TRUE(draft->isDocumentEdited());
    EXPECT_TRUE(open->saveTo(QUrl::fromLocalFile(file))) << "the tab of the file itself saves";
}

TEST_F(Saving, RevertReplacesTheTextAndPutsTheCaretAtTheStart) {
    const QString file = write(QStringLiteral("notes.md"), "one\ntwo\n");
    MarkdownDocument* document = open(file);
    EditorWindow* editor = document->windowController();
    editor->text()->setCursorPosition(1, 2);
    type(document, QStringLiteral("changed "));
    // The file now differs from what was opened, so undoing the edits would not be enough: the
    // revert has to read the disk again. Its undo history goes too, or Undo could bring back text
    // from before the revert.
    write(QStringLiteral("notes.md"), "three\n");
    document->revertToSaved();
    EXPECT_EQ(editor->string(), QStringLiteral("three\n"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(editor->text()->isUndoAvailable());
    // Starting at -1 makes the checks fail if the position is never filled in.
    int line = -1, index = -1;
    editor->text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 0);
}

TEST_F(Saving, RevertToSavedAsksFirstAndARefusalKeepsTheEdits) {
    const QString file = write(QStringLiteral("notes.md"), "saved\n");
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("edited "));

    // The fixture answers the question with this flag and notes the document's name in asked. That
    // list keeps growing, hence two names after the second attempt.
    revert = false;
    document->confirmRevert();
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("notes.md")});
    EXPECT_EQ(document->windowController()->string(), QStringLiteral("edited saved\n"));
    EXPECT_TRUE(document->isDocumentEdited());

    revert = true;
    document->confirmRevert();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(document->windowController()->string(), QStringLiteral("saved\n"));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(Saving, ARevertThatCannotReadKeepsTheText) {
    const QString file = write(QStringLiteral("notes.md"), "kept\n");
    MarkdownDocument* document = open(file);
    // The bad byte makes decoding fail, and that has to happen before the window's text is
    // replaced; otherwise the user would lose the only readable copy.
    write(QStringLiteral("notes.md"), QByteArray("bad \xFF byte"));
    document->revertToSaved();
    EXPECT_EQ(document->windowController()->string(), QStringLiteral("kept\n"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Saving, ClosingAnEditedDocumentAsksFirst) {
    const QString file = write(QStringLiteral("notes.md"), "text\n");
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("more "));

    // Cancel must leave the document open, which is what lets the second attempt use it. The
    // question is asked afresh each time, so the same name is recorded twice.
    answers = {Alerts::SaveChoice::cancel};
    EXPECT_FALSE(controller.close(*document));
    EXPECT_EQ(controller.documents().size(), 1u);

    answers = {Alerts::SaveChoice::save};
    EXPECT_TRUE(controller.close(*document));
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_EQ(contents(file), QByteArray("more text\n"));
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("notes.md"), QStringLiteral("notes.md")}));
}

TEST_F(Saving, ClosingEverythingStopsAtTheFirstCancel) {
    MarkdownDocument* first = open(write(QStringLiteral("a.md"), "a"));
    MarkdownDocument* second = open(write(QStringLiteral("b.md"), "b"));
    MarkdownDocument* untouched = open(write(QStringLiteral("c.md"), "c"));
    type(first, QStringLiteral("1"));
    type(second, QStringLiteral("2"));
    // The answers are used in the order of the documents. Discard closes a.md without writing its
    // "1", and cancel at b.md ends the whole run, so c.md stays open although it has no edits to
    // ask about. What was closed before the cancel is not brought back.
    answers = {Alerts::SaveChoice::discard, Alerts::SaveChoice::cancel};
    EXPECT_FALSE(controller.closeAll());
    EXPECT_EQ(controller.documents(), (std::vector<MarkdownDocument*>{second, untouched}));
    EXPECT_EQ(contents(path(QStringLiteral("a.md"))), QByteArray("a"));
}

TEST_F(Saving, TheEditedMarkFollowsUndo) {
    MarkdownDocument* document = open(write(QStringLiteral("notes.md"), "text"));
    EXPECT_FALSE(document->isDocumentEdited());
    type(document, QStringLiteral("x"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->windowController()->window()->isWindowModified());
    // Undo returns to the saved state, so the mark must clear: it tells whether the text differs
    // from the last save, not whether anything was ever typed.
    document->windowController()->text()->undo();
    EXPECT_FALSE(document->isDocumentEdited());
}
}  // namespace

namespace {
// Pasted lines take the document's line ending, whatever the clipboard holds, and keep following it when the
// first line's ending changes.
TEST_F(Saving, PastedLinesKeepTheDocumentsLineEndings) {
    const QString file = write(QStringLiteral("crlf.md"), "one\r\ntwo\r\nthree\r\n");
    MarkdownDocument* document = open(file);
    SourceView* text = document->windowController()->text();
    text->selectAll();
    text->copy();
    // A range is a start and a length, so zero length at the end of the text just places the caret
    // there. The first paste repeats the three CR LF lines, and the second brings LF lines that
    // have to be converted.
    text->selectRanges({{text->textLength(), 0}});
    text->paste();
    QGuiApplication::clipboard()->setText(QStringLiteral("four\nfive\n"));
    text->paste();
    ASSERT_TRUE(document->save());
    const QByteArray saved = contents(file);
    EXPECT_EQ(saved, "one\r\ntwo\r\nthree\r\none\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");

    // Five characters from the start cover "one" with its CR LF.
    text->selectRanges({{0, 5}});
    text->replaceSelectedText(QStringLiteral("one\n"));  // the first line now ends in LF
    // The changed first line has to be taken in before the next paste, since that line decides the
    // ending given to pasted text.
    settle();
    text->selectRanges({{text->textLength(), 0}});
    QGuiApplication::clipboard()->setText(QStringLiteral("six\r\n"));
    text->paste();
    // Only the pasted line is converted, here from CR LF to LF. The line before it keeps its CR
    // LF, so a change of the first line does not rewrite the rest of the text.
    EXPECT_TRUE(document->windowController()->string().endsWith(QStringLiteral("five\r\nsix\n")));
}
}  // namespace
