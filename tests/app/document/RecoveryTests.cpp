// Crash recovery: unsaved edits journalled a moment after typing, gone with a save or "Don't Save", and back as
// windows after a crash; entries that cannot be read are kept aside, a running instance's are left alone.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDirIterator>

#include "DocumentFixture.h"
#include "FileSizeLimit.h"
#include "document/CrashRecovery.h"
#include "document/DocumentJournal.h"
#include "document/FileReader.h"
#include "document/JournalEntry.h"
#include "document/JournalFolder.h"
#include "document/JournalWriter.h"
#include "document/SaveRecord.h"
#include "window/EditorLayout.h"
#include "window/NoticeBar.h"

namespace {

class Recovery : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        root = recoveryRoot();
    }

    // The entries of every session, by file.
    QStringList entries() const {
        QStringList found;
        for (QDirIterator it(root, {QStringLiteral("*.journal")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString file = it.next();
            if (!file.contains(QStringLiteral("/kept/"))) found << file;
        }
        return found;
    }

    static std::optional<JournalEntry> read(const QString& file) {
        QFile entry(file);
        if (!entry.open(QIODevice::ReadOnly)) return std::nullopt;
        return JournalEntry::decode(entry.readAll());
    }

    // Waits for the journal to hold `count` entries.
    bool waitForEntries(qsizetype count) {
        return waitUntil([&] {
            if (JournalWriter* writer = controller.journalWriter()) writer->flush();
            return entries().size() == count;
        });
    }

    // What a kill does: the journal stops where it is and the documents are gone without a question.
    void crash() {
        controller.journalWriter()->flush();
        controller.stopJournal();
        const std::vector<MarkdownDocument*> open = controller.documents();
        for (MarkdownDocument* document : open) document->close();
        settle();
    }

    static mode_t modeOf(const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    }

    // A session of an instance that ended without cleaning up, holding `files` (name, bytes).
    void deadSession(const QString& name, const std::vector<std::pair<QString, QByteArray>>& files) const {
        QDir().mkpath(root + QLatin1Char('/') + name);
        for (const auto& [file, bytes] : files) {
            QFile made(root + QLatin1Char('/') + name + QLatin1Char('/') + file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write(bytes);
        }
    }

    static QByteArray untitledEntry(const QByteArray& text) {
        JournalEntry entry;
        entry.text = text;
        entry.caret = 2;
        return entry.encode();
    }

    QString root;
};

TEST_F(Recovery, EntriesAreWholeOrNothing) {
    JournalEntry entry;
    entry.text = QByteArray("caf\xC3\xA9\r\nnew line\n");
    entry.path = QStringLiteral("/tmp/메모 notes.md");
    entry.base = FileIdentity{12, 1'700'000'000'123'456'789, 42, 7};
    entry.caret = 5;
    entry.mode = 2;
    entry.bom = true;
    const QByteArray bytes = entry.encode();
    const std::optional<JournalEntry> back = JournalEntry::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, entry.text);
    EXPECT_EQ(back->path, entry.path);
    EXPECT_EQ(back->base, entry.base);
    EXPECT_EQ(back->caret, 5);
    EXPECT_EQ(back->mode, 2);
    EXPECT_TRUE(back->bom);

    QByteArray flipped = bytes;
    flipped[flipped.size() - 3] = 'X';
    const std::pair<const char*, QByteArray> damaged[] = {
        {"cut short", bytes.chopped(1)},
        {"cut in the header", bytes.left(40)},
        {"one byte changed", flipped},
        {"longer", bytes + "x"},
        {"another format", QByteArray("Quillory recovery journal 9\n") + bytes.mid(bytes.indexOf('\n') + 1)},
        {"empty", QByteArray()},
    };
    for (const auto& [name, bytes] : damaged) EXPECT_FALSE(JournalEntry::decode(bytes)) << name;
}

TEST_F(Recovery, EditsAreJournalledAMomentLaterAndTheEntryGoesWithASaveOrDontSave) {
    controller.startJournal(root);
    ASSERT_TRUE(controller.journalWriter());
    const QString file = write(QStringLiteral("notes.md"), "saved\n");
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("typed "));
    ASSERT_TRUE(waitForEntries(1));
    const std::optional<JournalEntry> entry = read(entries().value(0));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, QByteArray("typed saved\n"));
    EXPECT_EQ(entry->path, file);
    EXPECT_EQ(entry->base, FileIdentity::ofPath(file));
    EXPECT_EQ(modeOf(root), 0700u);
    EXPECT_EQ(modeOf(QFileInfo(entries().value(0)).path()), 0700u);
    EXPECT_EQ(modeOf(entries().value(0)), 0600u);

    ASSERT_TRUE(document->save());
    EXPECT_TRUE(waitForEntries(0)) << "saved";

    type(document, QStringLiteral("again "));
    ASSERT_TRUE(waitForEntries(1));
    answers = {Alerts::SaveChoice::discard};
    EXPECT_TRUE(controller.close(*document));
    EXPECT_TRUE(waitForEntries(0)) << "closed with Don't Save";

    MarkdownDocument* untitled = controller.makeUntitledDocument();
    untitled->makeWindowControllers();
    type(untitled, QStringLiteral("draft"));
    ASSERT_TRUE(waitForEntries(1));
    untitled->windowController()->text()->undo();
    EXPECT_TRUE(waitForEntries(0)) << "undone to nothing unsaved";
}

TEST_F(Recovery, AfterACrashTheDocumentsComeBackEditedWithTheirText) {
    controller.startJournal(root);
    const QString file = write(QStringLiteral("notes.md"), "# Notes\nsaved line\n");
    MarkdownDocument* titled = open(file);
    titled->windowController()->jump(8);
    type(titled, QStringLiteral("unsaved line\n"));
    titled->windowController()->jump(8 + 13);
    MarkdownDocument* untitled = controller.makeUntitledDocument();
    untitled->makeWindowControllers();
    type(untitled, QStringLiteral("an untitled draft"));
    ASSERT_TRUE(waitForEntries(2));
    crash();
    ASSERT_TRUE(controller.documents().empty());

    controller.startJournal(root);
    ASSERT_EQ(controller.documents().size(), 2u);
    MarkdownDocument* restored = controller.document(QUrl::fromLocalFile(file));
    ASSERT_TRUE(restored);
    EditorWindow* editor = restored->windowController();
    EXPECT_EQ(editor->string(), QStringLiteral("# Notes\nunsaved line\nsaved line\n"));
    EXPECT_TRUE(restored->isDocumentEdited());
    EXPECT_EQ(editor->selection().location, 8 + 13);
    NoticeBar& bar = editor->layout().notice();
    EXPECT_EQ(bar.message(),
              QStringLiteral("Quillory recovered unsaved changes to “notes.md” after it quit unexpectedly."));
    EXPECT_EQ(bar.choices(), QStringList{QStringLiteral("Show Saved Version")});

    MarkdownDocument* draft =
        controller.documents()[0] == restored ? controller.documents()[1] : controller.documents()[0];
    EXPECT_TRUE(draft->fileURL().isEmpty());
    EXPECT_EQ(draft->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(draft->windowController()->string(), QStringLiteral("an untitled draft"));
    EXPECT_TRUE(draft->isDocumentEdited());
    EXPECT_TRUE(draft->windowController()->layout().notice().message().isEmpty());

    // The saved version, for comparison: a tab of its own, untitled, beside the recovered one.
    ASSERT_TRUE(bar.choose(QStringLiteral("Show Saved Version")));
    waitForOpenings();
    ASSERT_EQ(controller.documents().size(), 3u);
    MarkdownDocument* saved = controller.documents()[2];
    EXPECT_EQ(saved->displayName(), QStringLiteral("notes.md (saved version)"));
    EXPECT_EQ(saved->windowController()->string(), QStringLiteral("# Notes\nsaved line\n"));
    EXPECT_FALSE(saved->isDocumentEdited());

    // The entries moved into the new session: still there until saved.
    EXPECT_EQ(entries().size(), 2);
    editor->text()->undo();
    EXPECT_EQ(editor->string(), QStringLiteral("# Notes\nsaved line\n")) << "Undo goes back to the saved text";
    editor->text()->redo();
    ASSERT_TRUE(restored->save());
    EXPECT_EQ(contents(file), QByteArray("# Notes\nunsaved line\nsaved line\n"));
    EXPECT_TRUE(waitForEntries(1));
    EXPECT_TRUE(errors.empty());
}

// A save that ended just before a crash, with the entry not yet removed: the file is the document.
TEST_F(Recovery, AnEntryThatTheFileHoldsAlreadyOpensTheFileUnedited) {
    const QString file = write(QStringLiteral("notes.md"), "saved just now\n");
    JournalEntry entry;
    entry.text = "saved just now\n";
    entry.path = file;
    entry.base = FileIdentity{1, 2, 3, 4};
    deadSession(QStringLiteral("crashed"), {{QStringLiteral("a.journal"), entry.encode()}});
    controller.startJournal(root);
    ASSERT_EQ(controller.documents().size(), 1u);
    MarkdownDocument* document = controller.documents()[0];
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(document->windowController()->layout().notice().message().isEmpty());
    EXPECT_EQ(document->base(), FileIdentity::ofPath(file));
    EXPECT_TRUE(waitForEntries(0));
}

TEST_F(Recovery, EntriesThatCannotBeReadAreKeptAsideAndTheOthersComeBack) {
    const QByteArray good = untitledEntry("good text");
    deadSession(QStringLiteral("crashed"), {{QStringLiteral("a.journal"), good},
                                            {QStringLiteral("b.journal"), QByteArray("not a journal")},
                                            {QStringLiteral("c.journal"), untitledEntry("cut short").chopped(4)},
                                            {QStringLiteral(".d.journal.tmp-12345678"), QByteArray("half writ")}});
    controller.startJournal(root);
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documents()[0]->windowController()->string(), QStringLiteral("good text"));
    EXPECT_EQ(contents(root + QStringLiteral("/kept/crashed-b.journal")), QByteArray("not a journal"));
    EXPECT_EQ(contents(root + QStringLiteral("/kept/crashed-c.journal")), untitledEntry("cut short").chopped(4));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/crashed"))) << "the old session is gone";
    EXPECT_EQ(entries().size(), 1);
}

// A write cut short by a kill leaves the whole entry before it; a complete write that was not renamed yet is newer.
TEST_F(Recovery, TheNewestWholeVersionOfAnEntryWins) {
    deadSession(QStringLiteral("crashed"), {{QStringLiteral("a.journal"), untitledEntry("older")}});
    deadSession(QStringLiteral("crashed"), {{QStringLiteral(".a.journal.tmp-abcdefgh"), untitledEntry("newer")}});
    controller.startJournal(root);
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(controller.documents()[0]->windowController()->string(), QStringLiteral("newer"));
}

TEST_F(Recovery, ARunningInstancesEntriesAreLeftAlone) {
    deadSession(QStringLiteral("running"), {{QStringLiteral("a.journal"), untitledEntry("theirs")}});
    // The other instance holds its session's lock for as long as it runs.
    QFile lock(root + QStringLiteral("/running.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    controller.startJournal(root);
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/running/a.journal")));

    // Once it has ended (its lock goes with it, however it ended), the next start takes its entries over.
    controller.stopJournal();
    lock.close();
    controller.startJournal(root);
    ASSERT_EQ(controller.documents().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/running.lock")));
}

TEST_F(Recovery, AJournalThatCannotBeWrittenLeavesEditingAndSavingAlone) {
    QStringList warnings;
    static QStringList* captured = nullptr;
    captured = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && text.contains(QStringLiteral("recovery"))) captured->append(text);
        });

    // A file where the folder should be: no journal at all, which every write then says.
    write(QStringLiteral("blocked"), "a file");
    controller.startJournal(path(QStringLiteral("blocked/recovery")));
    EXPECT_EQ(warnings.size(), 1);

    // A session folder that becomes a file under the running program: one warning, however much is typed.
    controller.startJournal(root);
    MarkdownDocument* document = open(write(QStringLiteral("notes.md"), "text\n"));
    type(document, QStringLiteral("a"));
    ASSERT_TRUE(waitForEntries(1));
    const QString session = QFileInfo(entries().value(0)).path();
    ASSERT_TRUE(QDir(session).removeRecursively());
    QFile in(session);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("in the way");
    in.close();
    for (int edit = 0; edit < 5; ++edit) {
        type(document, QStringLiteral("b"));
        QCoreApplication::sendPostedEvents();  // the view announces its edits after the event
        document->journal()->writeDue();
        controller.journalWriter()->flush();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(document->save());
    EXPECT_TRUE(errors.empty());
}

// A full disk under the recovery folder: the window says so once, and no more once journalling works again.
TEST_F(Recovery, AJournalThatCannotBeWrittenSaysSoOnceInTheWindowUntilItWorksAgain) {
    controller.startJournal(root);
    MarkdownDocument* document = open(write(QStringLiteral("notes.md"), "text\n"));
    NoticeBar& bar = document->windowController()->layout().notice();
    const auto saysSo = [&] {
        return bar.message().startsWith(QStringLiteral("Unsaved changes to “notes.md” cannot be kept for recovery"));
    };
    const auto typeAndWrite = [&](const QString& text) {
        type(document, text);
        document->journal()->writeNow();
        controller.journalWriter()->flush();
    };
    // What the writer reports reaches the window through the event queue, ahead of anything queued after it.
    const auto reported = [&] {
        bool marker = false;
        QMetaObject::invokeMethod(
            &bar, [&marker] { marker = true; }, Qt::QueuedConnection);
        return waitUntil([&] { return marker; }, 30'000);
    };
    {
        const FileSizeLimit full(64);
        typeAndWrite(QStringLiteral("a"));
        ASSERT_TRUE(waitUntil(saysSo, 30'000));
        EXPECT_TRUE(bar.message().endsWith(FileReader::systemError(EFBIG))) << bar.message().toStdString();
    }
    typeAndWrite(QStringLiteral("b"));
    EXPECT_TRUE(waitUntil([&] { return bar.message().isEmpty(); }, 30'000)) << "journalling works again";
    {
        const FileSizeLimit full(64);
        typeAndWrite(QStringLiteral("c"));
        ASSERT_TRUE(waitUntil(saysSo, 30'000)) << "it fails again";
        bar.dismiss();
        typeAndWrite(QStringLiteral("d"));
        typeAndWrite(QStringLiteral("e"));
        ASSERT_TRUE(reported());
        EXPECT_EQ(bar.message(), QString()) << "closed, it stays closed";
    }
    // A question in the bar is never hidden by it.
    MarkdownDocument* other = open(write(QStringLiteral("other.md"), "text\n"));
    type(other, QStringLiteral("x"));
    NoticeBar& otherBar = other->windowController()->layout().notice();
    otherBar.present(QStringLiteral("A question"), {{QStringLiteral("Answer"), {}}}, false);
    {
        const FileSizeLimit full(64);
        other->journal()->writeNow();
        controller.journalWriter()->flush();
        ASSERT_TRUE(reported());
    }
    EXPECT_EQ(otherBar.message(), QStringLiteral("A question"));
}

// A kill in the middle of a save in place leaves the file part new, part old, with the backup copy and the record of
// the save beside the journal. The next start makes the file whole again, for every name of it: byte for byte the old
// text with its times (or the new text once that was complete), and removes the copy and the record. A record it
// cannot act on safely changes no file and is kept aside with its copy.
TEST_F(Recovery, TheNextStartFinishesOrUndoesAnInterruptedSaveInPlace) {
    QByteArray old;
    for (int line = 0; line < 300; ++line) old += "line " + QByteArray::number(line) + " of the old text\n";
    const QByteArray fresh = "typed words " + old;
    const QByteArray mixed = fresh.left(fresh.size() / 2) + old.mid(fresh.size() / 2);
    constexpr qint64 oldTime = 1'600'000'000'123'456'789;
    using Phase = SaveRecord::Phase;
    struct Case {
        const char* name;
        Phase phase;
        QByteArray onDisk;  // what the kill left in the file
        QByteArray backup;
        bool besideTheFile;   // where the backup is: beside the file, or in the recovery folder
        bool sameFile;        // the file under the name is still the one being saved
        bool damaged;         // the record was damaged
        QByteArray expected;  // in the file after the start
    };
    const Case cases[] = {
        {"killed while copying", Phase::copying, old, old.left(100), true, true, false, old},
        {"killed while writing", Phase::writing, mixed, old, true, true, false, old},
        {"killed while writing, the backup in the recovery folder", Phase::writing, mixed, old, false, true, false,
         old},
        {"killed while tidying up", Phase::written, fresh, old, true, true, false, fresh},
        {"the file was replaced since", Phase::writing, mixed, old, true, false, false, mixed},
        {"a damaged record", Phase::writing, mixed, old, true, true, true, mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QStringLiteral("notes.md"), c.onDisk);
        const QString link = path(QStringLiteral("other name.md"));
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
        const QString session = root + QStringLiteral("/crashed");
        const QString backup =
            c.besideTheFile ? path(QStringLiteral(".notes.md.backup-k3x9q2za")) : session + QStringLiteral("/a.backup");
        const SaveRecord record{c.phase,
                                QFile::encodeName(file),
                                status.st_dev,
                                status.st_ino + (c.sameFile ? 0 : 1),
                                QFile::encodeName(backup),
                                old.size(),
                                oldTime,
                                oldTime};
        const QByteArray recordBytes = c.damaged ? record.encode().replace("writing", "writinG") : record.encode();
        deadSession(QStringLiteral("crashed"), {{QStringLiteral("a.save"), recordBytes}});
        QFile copy(backup);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(c.backup);
        copy.close();

        controller.startJournal(root);
        EXPECT_EQ(contents(file), c.expected);
        EXPECT_EQ(contents(link), c.expected);
        const bool repaired = c.sameFile && !c.damaged;
        if (repaired && c.phase == Phase::writing) {
            EXPECT_EQ(FileIdentity::ofPath(file)->modifiedNanoseconds, oldTime);
        }
        EXPECT_EQ(QFileInfo::exists(backup) || QFileInfo::exists(root + QStringLiteral("/kept/crashed-a.backup")),
                  !repaired);
        EXPECT_EQ(QFileInfo::exists(root + QStringLiteral("/kept/crashed-a.save")), !repaired);
        EXPECT_FALSE(QFileInfo::exists(session));
        EXPECT_TRUE(controller.documents().empty());

        controller.stopJournal();
        QFile::remove(link);
        QFile::remove(backup);
        QDir(root + QStringLiteral("/kept")).removeRecursively();
    }
}

// A save in place killed after the journal kept the edits: the file goes back to the old text, and the document
// comes back with the edits over it, to be saved without a question about another program.
TEST_F(Recovery, TheEditsOfAnUndoneSaveInPlaceComeBack) {
    const QByteArray old = QByteArray("the old text\n").repeated(100);
    const QByteArray fresh = "typed words " + old;
    const QString file = write(QStringLiteral("notes.md"), fresh.left(500) + old.mid(500));
    const QString link = path(QStringLiteral("other name.md"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    constexpr qint64 oldTime = 1'600'000'000'000'000'000;
    const QString backup = path(QStringLiteral(".notes.md.backup-a1b2c3d4"));
    const SaveRecord record{SaveRecord::Phase::writing,
                            QFile::encodeName(file),
                            status.st_dev,
                            status.st_ino,
                            QFile::encodeName(backup),
                            old.size(),
                            oldTime,
                            oldTime};
    JournalEntry entry;
    entry.text = fresh;
    entry.path = file;
    entry.base = FileIdentity{old.size(), oldTime, status.st_ino, status.st_dev};
    deadSession(QStringLiteral("crashed"),
                {{QStringLiteral("a.save"), record.encode()}, {QStringLiteral("b.journal"), entry.encode()}});
    QFile copy(backup);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(old);
    copy.close();

    controller.startJournal(root);
    EXPECT_EQ(contents(file), old);
    ASSERT_EQ(controller.documents().size(), 1u);
    MarkdownDocument* document = controller.documents()[0];
    EXPECT_EQ(document->windowController()->string(), QString::fromUtf8(fresh));
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_TRUE(document->save());
    EXPECT_TRUE(overwriteAsked.empty());
    EXPECT_EQ(contents(link), fresh);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
