// Changes made to an open file by other programs: taken in place when nothing is edited, offered in a bar when
// something is, asked about before a save, and a file that went away kept on screen and written back.
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "DocumentFixture.h"
#include "document/FileReader.h"
#include "window/DocumentWindow.h"
#include "window/EditorLayout.h"
#include "window/NoticeBar.h"

namespace {

// Changes files behind open documents and checks what the text, the notice bar, the title and a
// later save make of it. Each test writes a file, opens it, alters it through writeElsewhere() or
// the file system, and runs the event loop until the expected result shows, because changes are
// noticed and read asynchronously. Answers to the overwrite question come from the fixture's
// `overwrite` field, which must be set before save() is called. Loops reuse one file name, so a
// pass closes its document before the next one begins.
class ExternalChanges : public DocumentFixture {
protected:
    // Another program writes `bytes` to `file`: into the file itself, or, as most editors save, to a new file that
    // replaces it (a new inode under the old name).
    static void writeElsewhere(const QString& file, const QByteArray& bytes, bool replacing) {
        if (replacing) {
            const QString temporary = file + QStringLiteral(".new");
            QFile made(temporary);
            // ASSERT_* needs a function returning void, and a failure leaves only this helper, not
            // the test that called it.
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write(bytes);
            // Closing flushes the bytes before the rename, so the real name never refers to a
            // half-written file.
            made.close();
            // POSIX rename() replaces an existing target in one step, so at no moment is the name
            // missing.
            ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()), 0);
        } else {
            QFile same(file);
            // Truncating keeps the inode but leaves the file empty for a moment. The bytes are
            // flushed at the latest when `same` goes out of scope.
            ASSERT_TRUE(same.open(QIODevice::WriteOnly | QIODevice::Truncate));
            same.write(bytes);
        }
    }

    static NoticeBar& bar(MarkdownDocument* document) { return document->windowController()->layout().notice(); }

    static QString text(MarkdownDocument* document) { return document->windowController()->string(); }

    // Waits for the document's text to become `expected`.
    bool waitForText(MarkdownDocument* document, const QString& expected) {
        return waitUntil([&] { return text(document) == expected; });
    }

    static QByteArray lines(int count, const char* first) {
        QByteArray bytes = QByteArray(first) + '\n';
        for (int line = 1; line < count; ++line) bytes += "line " + QByteArray::number(line) + '\n';
        return bytes;
    }
};

TEST_F(ExternalChanges, AnUneditedDocumentTakesTheNewVersionInPlaceAsOneUndoStep) {
    // Both ways of writing must look the same to the user, though only one of them puts a new
    // inode under the name.
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replaced by a new file" : "written in place");
        const QString file = write(QStringLiteral("notes.md"), lines(300, "first"));
        MarkdownDocument* document = open(file);
        EditorWindow* editor = document->windowController();
        editor->present();
        // Two characters into the line, so a caret that was merely moved to a line start would be
        // noticed.
        editor->jump(editor->string().indexOf(QStringLiteral("line 200")) + 2);
        SourceView* view = editor->text();
        const long firstLine = view->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        // Makes sure the view really has scrolled; at the top, an unchanged first line would prove
        // nothing.
        ASSERT_GT(firstLine, 100);

        writeElsewhere(file, lines(300, "FIRST, changed elsewhere"), replacing);
        ASSERT_TRUE(waitForText(document, QString::fromUtf8(lines(300, "FIRST, changed elsewhere"))));
        EXPECT_FALSE(document->isDocumentEdited());
        // The offset is looked up in the new text: the first line grew from 5 to 24 characters, so
        // the caret must have moved by 19 to stay in its place.
        EXPECT_EQ(editor->selection().location, editor->string().indexOf(QStringLiteral("line 200")) + 2);
        EXPECT_EQ(view->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), firstLine);
        EXPECT_TRUE(bar(document).message().isEmpty());

        // Selections before the change stay, those after it move with it, one reaching into it grows with it.
        const qint64 line5 = editor->string().indexOf(QStringLiteral("line 5"));
        const qint64 line250 = editor->string().indexOf(QStringLiteral("line 250"));
        view->selectRanges({{line250, 4}, {1, 3}, {line5, 6}});
        writeElsewhere(file, lines(300, "FIRST, changed elsewhere").replace("line 5\n", "line five\n"), replacing);
        ASSERT_TRUE(waitUntil([&] { return text(document).contains(QStringLiteral("line five")); }));
        EXPECT_EQ(view->editingRanges(), (std::vector<EditorCore::TextRange>{{1, 3}, {line5, 9}, {line250 + 3, 4}}));
        EXPECT_EQ(editor->selection().location, line250 + 3) << "the primary selection stays primary";

        // The watch outlives the replacement: a second change is noticed too.
        writeElsewhere(file, lines(300, "third version"), replacing);
        ASSERT_TRUE(waitForText(document, QString::fromUtf8(lines(300, "third version"))));

        // Each reload is one step: the first undo brings back "line five", the second the version
        // before it.
        view->undo();
        view->undo();
        EXPECT_EQ(text(document), QString::fromUtf8(lines(300, "FIRST, changed elsewhere")));
        // The text no longer matches the file on disk, so undoing a reload marks the document as
        // edited.
        EXPECT_TRUE(document->isDocumentEdited());
        view->undo();
        EXPECT_EQ(text(document), QString::fromUtf8(lines(300, "first")));
        EXPECT_TRUE(errors.empty());
        controller.close(*document);
        settle();
    }
}

TEST_F(ExternalChanges, AnEditedDocumentShowsTheBarAndChangesNothingUntilTheUserChooses) {
    const QString file = write(QStringLiteral("notes.md"), "saved\n");
    MarkdownDocument* document = open(file);
    // The caret is at the start, so the text becomes "mine saved".
    type(document, QStringLiteral("mine "));
    writeElsewhere(file, "theirs\n", true);
    ASSERT_TRUE(waitUntil([&] { return !bar(document).message().isEmpty(); }));
    EXPECT_EQ(bar(document).message(), QStringLiteral("“notes.md” was changed by another program."));
    EXPECT_EQ(bar(document).choices(), (QStringList{"Reload", "Keep My Version"}));
    // A later change brings the bar back once whatever the first one caused has happened.
    bar(document).dismiss();
    writeElsewhere(file, "theirs, later\n", true);
    ASSERT_TRUE(waitUntil([&] { return !bar(document).message().isEmpty(); }));
    EXPECT_EQ(text(document), QStringLiteral("mine saved\n"));
    EXPECT_TRUE(document->isDocumentEdited());

    ASSERT_TRUE(bar(document).choose(QStringLiteral("Reload")));
    ASSERT_TRUE(waitForText(document, QStringLiteral("theirs, later\n")));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(bar(document).message().isEmpty());
    // The reload went on top of the typed text as a single step, so one undo is enough.
    document->windowController()->text()->undo();
    EXPECT_EQ(text(document), QStringLiteral("mine saved\n")) << "the edits come back with Undo";
}

TEST_F(ExternalChanges, KeepMyVersionKeepsTheTextAndTheNextSaveWritesIt) {
    const QString file = write(QStringLiteral("notes.md"), "saved\n");
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("mine "));
    // The bar must also appear when the file is written in place; the test before this one
    // replaces it.
    writeElsewhere(file, "theirs\n", false);
    ASSERT_TRUE(waitUntil([&] { return !bar(document).message().isEmpty(); }));
    ASSERT_TRUE(bar(document).choose(QStringLiteral("Keep My Version")));
    EXPECT_EQ(text(document), QStringLiteral("mine saved\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    // Keeping one's version also settles the question of overwriting, so this save must go through
    // without asking.
    ASSERT_TRUE(document->save());
    EXPECT_TRUE(overwriteAsked.empty()) << "the user has chosen already";
    EXPECT_EQ(contents(file), QByteArray("mine saved\n"));
}

// Saving while the bar waits asks the question; its answer settles the bar too.
TEST_F(ExternalChanges, TheSaveQuestionAnswersTheBar) {
    for (const auto answer : {Alerts::OverwriteChoice::overwrite, Alerts::OverwriteChoice::revert}) {
        const QString file = write(QStringLiteral("notes.md"), "saved\n");
        MarkdownDocument* document = open(file);
        type(document, QStringLiteral("mine "));
        writeElsewhere(file, "theirs\n", true);
        ASSERT_TRUE(waitUntil([&] { return !bar(document).message().isEmpty(); }));
        // The captured question returns this value at once, so it has to be set before the save.
        overwrite = answer;
        // The result is ignored because it depends on the answer; the checks below cover both
        // outcomes.
        document->save();
        // Reverting reads the file off the UI thread, so the text is not there yet when save()
        // returns.
        waitForOpenings();
        EXPECT_TRUE(bar(document).message().isEmpty());
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_EQ(text(document), answer == Alerts::OverwriteChoice::revert ? QStringLiteral("theirs\n")
                                                                            : QStringLiteral("mine saved\n"));
        document->close();
        settle();
    }
}

// The watcher may miss a change (a network disk, a change while the watch was being set up): the save compares the
// file's identity and asks.
TEST_F(ExternalChanges, SavingOverAChangeTheWatcherMissedAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        Alerts::OverwriteChoice answer;
        bool saved;
        QByteArray file;
        QString text;
        bool edited;
    };
    // Overwriting puts "mine" in both places and reverting puts "theirs" in both. Cancelling
    // leaves the two apart, so the document stays edited.
    const Case cases[] = {
        {Alerts::OverwriteChoice::overwrite, true, "mine saved\n", QStringLiteral("mine saved\n"), false},
        {Alerts::OverwriteChoice::revert, false, "theirs\n", QStringLiteral("theirs\n"), false},
        {Alerts::OverwriteChoice::cancel, false, "theirs\n", QStringLiteral("mine saved\n"), true},
    };
    // The long watch delay keeps the watcher quiet for the length of the test, so the save itself
    // has to find the change. TearDown() restores the timings.
    controller.setTimings({.journalDelay = 20, .watchDelay = 60'000, .progressDelay = 60'000});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The list grows across cases; emptied here, it must hold exactly one question after the
        // save.
        overwriteAsked.clear();
        const QString file = write(QStringLiteral("notes.md"), "saved\n");
        MarkdownDocument* document = open(file);
        type(document, QStringLiteral("mine "));
        writeElsewhere(file, "theirs\n", true);
        overwrite = c.answer;
        EXPECT_EQ(document->save(), c.saved);
        waitForOpenings();
        EXPECT_EQ(overwriteAsked, std::vector<QString>{QStringLiteral("notes.md")});
        EXPECT_EQ(contents(file), c.file);
        EXPECT_EQ(text(document), c.text);
        EXPECT_EQ(document->isDocumentEdited(), c.edited);
        // After a cancel the document still has edits. Should closing ask about them, the fixture
        // answers with discard, as no answers are queued.
        document->close();
        settle();
    }
}

TEST_F(ExternalChanges, ADeletedFileKeepsItsTextSaysSoInTheTitleAndIsWrittenBack) {
    const QString file = write(QStringLiteral("notes.md"), "kept\n");
    MarkdownDocument* document = open(file);
    DocumentWindow* window = document->windowController()->window();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(waitUntil([&] { return document->isFileMissing(); }));
    // "[*]" is Qt's placeholder for the modified mark, and windowTitle() returns it as it was set.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("notes.md — moved or deleted[*]"));
    EXPECT_EQ(text(document), QStringLiteral("kept\n"));

    // The document has no edits, yet the save must write, because the file is missing.
    ASSERT_TRUE(document->save());
    // Nothing is at the path to be overwritten, so there is nothing to ask.
    EXPECT_TRUE(overwriteAsked.empty());
    EXPECT_EQ(contents(file), QByteArray("kept\n"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("notes.md[*]"));

    // Brought back by another program: the title follows, and the new version is taken.
    ASSERT_TRUE(QFile::remove(file));
    // The loss has to be noticed before the file returns; otherwise the two steps could pass as
    // one ordinary change.
    ASSERT_TRUE(waitUntil([&] { return document->isFileMissing(); }));
    write(QStringLiteral("notes.md"), "restored elsewhere\n");
    ASSERT_TRUE(waitForText(document, QStringLiteral("restored elsewhere\n")));
    EXPECT_FALSE(document->isFileMissing());
}

TEST_F(ExternalChanges, SavingAFileWhoseFolderIsGoneAsksWhereItGoes) {
    QDir(folder.path()).mkpath(QStringLiteral("sub"));
    const QString file = write(QStringLiteral("sub/notes.md"), "text\n");
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("more "));
    ASSERT_TRUE(QDir(path(QStringLiteral("sub"))).removeRecursively());
    // Hides the fixture's list of the same name within this test.
    bool asked = false;
    // Queued before the save, which does not return while the modal panel is open. The timer fires
    // inside the panel's event loop and dismisses it.
    QTimer::singleShot(0, [&] {
        if (auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Tells a save panel from an open panel, as both are QFileDialogs.
            asked = panel->acceptMode() == QFileDialog::AcceptSave;
            panel->reject();
        }
    });
    // Dismissing the panel makes the save fail. That was the user's choice, so the edits stay and
    // no error is reported.
    EXPECT_FALSE(document->save());
    EXPECT_TRUE(asked) << "the save panel came up";
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ExternalChanges, AFileReplacedByWhatCannotBeReadIsReportedAndTheTextKept) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> replace;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder",
         [](const QString& file) {
             // The file must go first, since a folder cannot be made under a name already in use.
             QFile::remove(file);
             QDir().mkdir(file);
         },
         "It is a folder, not a file."},
        {"a file too large to open",
         [](const QString& file) {
             // truncate() can also lengthen a file: this makes it one byte larger than the limit
             // without writing any content.
             ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), FileReader::sizeLimit + 1), 0);
         },
         "The file is larger than 512 MB, the largest file Quillory opens."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        const QString file = write(QStringLiteral("notes.md"), "kept\n");
        MarkdownDocument* document = open(file);
        c.replace(file);
        // The alert marks the end of the failed reload, so the text is checked only after it.
        ASSERT_TRUE(waitUntil([&] { return !errors.empty(); }));
        EXPECT_EQ(errors[0], QStringLiteral("The document “notes.md” could not be reloaded.\n") + c.reason);
        EXPECT_EQ(text(document), QStringLiteral("kept\n"));
        // A later, readable version arrives after anything the first change could still cause.
        QDir(file).removeRecursively();
        // Opening for writing truncates, so the oversized file shrinks to these few bytes. In the
        // folder case the name has just been freed.
        write(QStringLiteral("notes.md"), "later\n");
        ASSERT_TRUE(waitForText(document, QStringLiteral("later\n")));
        // Counted only after the later version has arrived, so a second alert for the first change
        // would have shown by now.
        EXPECT_EQ(errors.size(), 1u) << "one alert for one change";
        document->close();
        settle();
        QDir(file).removeRecursively();
        QFile::remove(file);
    }
}

}  // namespace
