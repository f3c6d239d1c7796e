// Opening files: one document per file, bad files refused, untouched windows replaced, lines, recents.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <future>

#include "DocumentFixture.h"
#include "document/BackgroundRead.h"
#include "document/FileReader.h"
#include "shell/Localization.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorRoot.h"
#include "window/TabGroupWindow.h"

namespace {
// Drives the opening of files through the fixture's controller and checks what comes of it: which
// documents exist, which window shows them, where the caret lands and which alerts were raised.
// Opening is asynchronous, so a test starts it, waits for the openings to end and only then looks
// at the shared state in controller and errors. Drops, the open panel and new files first need the
// event loop to settle, as their work begins there. Two further tests stand outside the fixture
// and work as a pair: one starts this same program again to run the other in a process of its own.
class Opening : public DocumentFixture {
protected:
    // The callback writes to a local variable by reference, so the wait has to come before the
    // return. The result stays null when no editor is delivered, which is how the tests recognize
    // a refusal.
    EditorWindow* openFile(const QString& file, EditorWindow* from = nullptr, std::optional<qint64> line = {}) {
        EditorWindow* opened = nullptr;
        controller.openFile(QUrl::fromLocalFile(file), from, line, [&](EditorWindow* editor) { opened = editor; });
        waitForOpenings();
        return opened;
    }

    // Lines count from 0 here, while the line numbers given to openFile count from 1.
    static int caretLine(EditorWindow* editor) {
        int line = -1, index = -1;
        editor->text()->getCursorPosition(&line, &index);
        return line;
    }
};

TEST_F(Opening, AFileAlreadyOpenShowsItsWindow) {
    const QString file = write(QStringLiteral("notes.md"), "# Notes\n");
    const QString link = path(QStringLiteral("alias.md"));
    // One file is reached by three spellings: its plain path, a symbolic link and a path with "./"
    // in it. Comparing the paths as text would take them for three files.
    ASSERT_TRUE(QFile::link(file, link));
    EditorWindow* first = openFile(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(openFile(file), first);
    EXPECT_EQ(openFile(link), first);
    EXPECT_EQ(openFile(path(QStringLiteral("./notes.md"))), first);
    EXPECT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(first->window()->tabGroup()->count(), 1);
}

TEST_F(Opening, BadFilesAreRefusedWithAnAlertNamingThem) {
    struct Case {
        const char* name;
        QString file;
    };
    // In UTF-8 the byte E9 begins a sequence of three bytes, and the newline after it cannot
    // continue one, so the first file is invalid. The NUL case passes its length of 3, as a plain
    // string literal would end at the NUL and leave only "a".
    const Case cases[] = {
        {"not UTF-8", write(QStringLiteral("latin1.md"), "caf\xE9\n")},
        {"holds a NUL", write(QStringLiteral("nul.md"), QByteArray("a\0b", 3))},
        {"vanished", path(QStringLiteral("gone.md"))},
        {"a folder", path(QStringLiteral("."))},
    };
    // Emptied first, so that the check at the end speaks of this test alone: a refused file must
    // not be noted as recent.
    controller.recent().clear();
    EditorWindow* untitled = controller.createEditor();
    untitled->present();
    // The same untitled window is the origin of each attempt. An untouched window gives way to a
    // file that opens, so it must still be there, and still pristine, after four that do not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        EXPECT_EQ(openFile(c.file, untitled), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(QFileInfo(c.file).fileName())) << errors[0].toStdString();
    }
    EXPECT_EQ(controller.documents().size(), 1u);
    EXPECT_TRUE(untitled->isPristine());
    EXPECT_TRUE(controller.recent().urls().isEmpty());
}

// Nothing but a regular file is read, and what is refused is named: a named pipe would block the reading for good, a
// device may never end. Each is judged before it is opened, and the window stays responsive meanwhile.
TEST_F(Opening, OnlyRegularFilesAreReadAndTheOthersAreNamed) {
    const QString pipe = path(QStringLiteral("pipe.md"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socket = path(QStringLiteral("socket.md"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socket);
    // The copy stops one byte short of the field and the address was zeroed above, so the name
    // ends in a NUL whatever its length.
    std::memcpy(address.sun_path, socketName.constData(),
                std::min<size_t>(socketName.size(), sizeof address.sun_path - 1));
    // Binding is what creates the socket's entry in the folder; nobody has to listen or connect
    // for the file to be there.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QString huge = path(QStringLiteral("huge.md"));
    QFile(huge).open(QIODevice::WriteOnly);
    // Truncating upwards sets the size without writing the content, so a file one byte over the
    // limit costs next to nothing. The progress test below uses exactly the limit, and the two
    // together hold the boundary from both sides.
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), FileReader::sizeLimit + 1), 0);
    // The system names files with bytes; these are not UTF-8, so the name reaches the program with them replaced.
    const QByteArray latin1Name = QFile::encodeName(folder.path()) + "/caf\xE9.md";
    // Created by the system call from raw bytes, since a QString cannot carry the lone E9 through
    // to the file name.
    const int made = ::open(latin1Name.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(made, 0);
    ::close(made);

    struct Case {
        const char* name;
        QString file;
        QString reason;
    };
    const Case cases[] = {
        {"a named pipe", pipe, QStringLiteral("It is a named pipe, not a file.")},
        {"a character device", QStringLiteral("/dev/zero"), QStringLiteral("It is a character device, not a file.")},
        {"a socket", socket, QStringLiteral("It is a socket, not a file.")},
        {"a folder", folder.path(), QStringLiteral("It is a folder, not a file.")},
        {"over the size limit", huge,
         QStringLiteral("The file is larger than 512 MB, the largest file Quillory opens.")},
        {"a name that is not UTF-8", QFile::decodeName(latin1Name),
         QStringLiteral("The name of the file is not valid UTF-8.")},
    };
    // The whole message is compared, not just a part of it: a first line with the file's name, a
    // line break, then the reason. Errors are cleared for each case, so the count of one also
    // rules out a second alert.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        EXPECT_EQ(openFile(c.file), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0],
                  Localization::text("The document “%1” could not be opened.").arg(QFileInfo(c.file).fileName()) +
                      QLatin1Char('\n') + c.reason);
    }
    EXPECT_TRUE(controller.documents().empty());
    ::close(listening);

    // Named on the command line, where a missing file in an existing folder is a new one: not that either.
    errors.clear();
    // The decoded name holds a replacement character and matches no file on disk. Judged by
    // existence alone it would pass for a new file, and saving would create a second file beside
    // the real one.
    controller.openNewFile(QUrl::fromLocalFile(QFile::decodeName(latin1Name)), nullptr);
    waitForOpenings();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("The name of the file is not valid UTF-8.")))
        << errors[0].toStdString();
    EXPECT_TRUE(controller.documents().empty());
}

// A read that takes a while shows its progress; Cancel stops it without a word.
TEST_F(Opening, ALongReadShowsItsProgress) {
    // With no delay the progress appears at once, so the test does not depend on how long the read
    // takes.
    controller.setTimings({.journalDelay = 20, .watchDelay = 10, .progressDelay = 0});
    const QString large = path(QStringLiteral("large.md"));
    QFile(large).open(QIODevice::WriteOnly);
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), FileReader::sizeLimit), 0);
    // Called on the controller directly, because the openFile helper returns only when the opening
    // is over and the dialog is gone.
    controller.openFile(QUrl::fromLocalFile(large), nullptr, std::nullopt);
    QString label;
    // The label is copied while the dialog is visible, as the dialog does not outlive the read.
    // The wait also ends when the opening does, so a dialog that never appears shows up as an
    // empty label below.
    waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QProgressDialog*>(widget); shown && shown->isVisible())
                label = shown->labelText();
        return !label.isEmpty() || !controller.isOpening();
    });
    EXPECT_EQ(label, QStringLiteral("Opening “large.md”…"));
    waitForOpenings();
    ASSERT_EQ(errors.size(), 1u) << "zeros are not text";
    // The list of top-level widgets includes hidden ones, so this asks for the dialog to be
    // destroyed, not merely hidden.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(widget)) << "the progress went with the read";
}

TEST_F(Opening, ACancelledReadOpensNothingAndSaysNothing) {
    const QString file = write(QStringLiteral("notes.md"), "text\n");
    bool delivered = false;
    auto* read = new BackgroundRead(file, QStringLiteral("Opening"), nullptr, 60'000, nullptr);
    // The callback refers to a local variable, so the test must see the read gone before it
    // returns. It never deletes the read itself; the QPointer turning null tells that the object
    // is gone.
    read->start([&](const Result<FileContents>&) { delivered = true; });
    const QPointer<BackgroundRead> cancelled(read);
    read->cancel();
    // Once the read is gone, nothing of it can arrive any more.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        return cancelled.isNull();
    }));
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(controller.isOpening());
}

// The parent test sets this variable for its child. Without it the stuck read is skipped, so an
// ordinary run of all tests never leaves one in its own process.
constexpr const char* stuckReadChild = "QUILLORY_STUCK_READ_CHILD";

// A read stuck in a blocking call (a file on a hung network share) as the program ends.
TEST(ReadAtExit, ChildLeavesAReadStuck) {
    if (!qEnvironmentVariableIsSet(stuckReadChild)) GTEST_SKIP() << "run as a child of the test below";
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);  // nothing is ever written, and the write end stays open
    // The reading function can still be running after the test body has returned, so it shares
    // ownership of the promise. For the same reason it takes the pipe's descriptor by value and
    // not the local array.
    const auto reading = std::make_shared<std::promise<void>>();
    auto* read = new BackgroundRead(
        [reading, from = ends[0]](ReadProgress*) {
            reading->set_value();
            char byte = 0;
            // With no byte written and the write end open there is neither data nor an end of
            // file, so this call does not return.
            [[maybe_unused]] const ssize_t got = ::read(from, &byte, 1);
            return Result<FileContents>::failure(QString());
        },
        QStringLiteral("Opening"), nullptr, 60'000, qApp);
    read->start([](const Result<FileContents>&) {});
    // Returns only once the reading function has begun. Without this the process could end before
    // the read started, and the parent would prove nothing about a stuck one.
    reading->get_future().wait();
}

TEST(ReadAtExit, QuittingNeverWaitsForAStuckRead) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(stuckReadChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs this same test program again, with the filter narrowed to the one test that leaves the
    // read stuck.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ReadAtExit.ChildLeavesAReadStuck")});
    ASSERT_TRUE(child.waitForStarted(30'000));
    const bool ended = child.waitForFinished(30'000);
    // Killed before the assertion, which leaves the test at once when it fails.
    if (!ended) child.kill();
    ASSERT_TRUE(ended) << "the program waits for the stuck read";
    // Ending in time is not enough: a crash on the way out would end the child too, and the exit
    // status tells the two apart.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

TEST_F(Opening, UnusualPathsOpenNormally) {
    QDir(folder.path()).mkpath(QStringLiteral("sub folder"));
    const QString spaced = write(QStringLiteral("sub folder/my notes.md"), "spaces\n");
    const QString korean = write(QStringLiteral("메모 ü.markdown"), "non-ASCII\n");
    for (const QString& file : {spaced, korean}) {
        EditorWindow* editor = openFile(file);
        ASSERT_TRUE(editor) << file.toStdString();
        // The path goes into a URL and comes back, so the space and the non-ASCII letters must
        // survive the encoding both ways.
        EXPECT_EQ(editor->fileURL().toLocalFile(), file);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Opening, AnUntouchedUntitledWindowGivesWayToTheFile) {
    EditorWindow* untitled = controller.createEditor();
    untitled->present();
    ASSERT_TRUE(untitled->isPristine());
    EditorWindow* opened = openFile(write(QStringLiteral("notes.md"), "text\n"), untitled);
    ASSERT_TRUE(opened);
    EXPECT_EQ(controller.documents().size(), 1u);
    // The count alone would also fit a file that was dropped in favor of the untitled window; the
    // one document left must belong to the window just opened.
    EXPECT_EQ(controller.documents()[0]->windowController(), opened);
    EXPECT_EQ(opened->window()->tabGroup()->count(), 1);
}

// Qt's own dialog reports local files only as files, the desktop's dialogs as URLs; opening from an untouched
// window closes that window, which must not happen while the dialog it owns is still returning.
TEST_F(Opening, TheOpenPanelOpensWhatIsChosenOnceItHasClosed) {
    write(QStringLiteral("a.md"), "A\n");
    write(QStringLiteral("b.md"), "B\n");
    EditorWindow* untitled = controller.createEditor();
    untitled->present();
    controller.panel(false, untitled);
    auto* dialog = untitled->window()->findChild<QFileDialog*>();
    ASSERT_TRUE(dialog);
    dialog->setDirectory(folder.path());
    // Several names go into the dialog's name field as it writes them itself: each in quotes, with
    // a space between.
    dialog->selectFile(QStringLiteral("\"a.md\" \"b.md\""));
    // QFileDialog declares accept as protected while QDialog has it public. The function is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    // The opening starts only after the dialog has returned, so waiting for openings straight away
    // could find none under way.
    settle();
    waitForOpenings();
    QStringList names;
    for (const MarkdownDocument* document : controller.documents()) names << document->displayName();
    EXPECT_EQ(names, (QStringList{"a.md", "b.md"})) << "the untouched window gave way";
    EXPECT_TRUE(errors.empty());
}

TEST_F(Opening, AnUntitledWindowWithTextStays) {
    EditorWindow* untitled = controller.createEditor();
    untitled->present();
    // This one insertion is the whole difference from the untouched window above: the same call
    // now ends with two documents, not one.
    untitled->text()->insert(QStringLiteral("draft"));
    EXPECT_FALSE(untitled->isPristine());
    EditorWindow* opened = openFile(write(QStringLiteral("notes.md"), "text\n"), untitled);
    EXPECT_EQ(controller.documents().size(), 2u);
    // The file becomes the tab after the window it was opened from.
    TabGroupWindow* group = untitled->window()->tabGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->indexOf(opened->window()), group->indexOf(untitled->window()) + 1);
}

TEST_F(Opening, ALineNumberPutsTheCaretOnThatLine) {
    const QString file = write(QStringLiteral("lines.md"), "one\ntwo\r\nthree\n");
    struct Case {
        std::optional<qint64> line;
        int expected;
    };
    // The line is brought to count from 0 and kept inside the text: 2 gives 1, while 0 and -4 both
    // give 0. The text has four lines, the last one empty after the final newline, so 99 gives 3.
    // The CR LF in the middle counts as one line end, or 3 would not give 2.
    const Case cases[] = {{2, 1}, {3, 2}, {0, 0}, {-4, 0}, {99, 3}, {std::nullopt, 0}};
    for (const Case& c : cases) {
        // The -100 only labels the case without a line number in the trace; it is not passed on.
        SCOPED_TRACE(c.line.value_or(-100));
        EditorWindow* editor = openFile(file, nullptr, c.line);
        ASSERT_TRUE(editor);
        EXPECT_EQ(caretLine(editor), c.expected);
        // Closed after each case, because a file that is still open would only show its window
        // again, with the caret of the case before.
        editor->close();
        settle();
    }
}

TEST_F(Opening, RecentDocumentsAreMostRecentFirstAndSurviveARestart) {
    controller.recent().clear();
    const QString a = write(QStringLiteral("a.md"), "a");
    const QString b = write(QStringLiteral("b.md"), "b");
    openFile(a);
    openFile(b);
    openFile(a);
    EXPECT_EQ(RecentDocuments().urls(), (QList<QUrl>{QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)}));
    // Each pass notes a different file through a new object, so the list can only fill up if it is
    // kept outside the objects. Three more than the limit are noted, and the size must stop at the
    // limit.
    for (int index = 0; index < RecentDocuments::limit + 3; ++index)
        RecentDocuments().note(QUrl::fromLocalFile(path(QStringLiteral("%1.md").arg(index))));
    EXPECT_EQ(RecentDocuments().urls().size(), RecentDocuments::limit);
    RecentDocuments().clear();
    // The list was cleared through another object, and the controller's own must see that too.
    EXPECT_TRUE(controller.recent().urls().isEmpty());
}

TEST_F(Opening, DropsAcceptMarkdownFilesAndFolders) {
    const QString notes = write(QStringLiteral("notes.md"), "");
    const QString upper = write(QStringLiteral("README.MARKDOWN"), "");
    const QString image = write(QStringLiteral("photo.png"), "");
    QMimeData data;
    // Of five URLs three remain, in the order given: the picture and the web address fall out, the
    // extension in capitals counts as Markdown, and the folder keeps its trailing slash.
    data.setUrls({QUrl::fromLocalFile(image), QUrl::fromLocalFile(notes),
                  QUrl(QStringLiteral("https://example.com/a.md")), QUrl::fromLocalFile(upper),
                  QUrl::fromLocalFile(folder.path() + QStringLiteral("/"))});
    EXPECT_EQ(EditorRoot::files(data), (QList<QUrl>{QUrl::fromLocalFile(notes), QUrl::fromLocalFile(upper),
                                                    QUrl::fromLocalFile(folder.path() + QStringLiteral("/"))}));
    data.setUrls({QUrl::fromLocalFile(image)});
    EXPECT_TRUE(EditorRoot::files(data).isEmpty());
}

// The views inside the window take drags themselves; a Markdown file dropped on them opens, text still goes in.
TEST_F(Opening, AFileDroppedOnTheSourceOpensAndATextDropIsTheViewsOwn) {
    const QString notes = write(QStringLiteral("notes.md"), "dropped\n");
    EditorWindow* draft = controller.createEditor();
    draft->present();
    // The text keeps this window from being replaced by the dropped file, hence the two documents
    // expected below.
    draft->text()->insert(QStringLiteral("draft"));
    QWidget* view = draft->text()->viewport();
    // Sends the enter event before the drop, in the order of a real drag, straight to the viewport
    // where the view would take it. Both copying and moving are offered, and the action the
    // receiver settled on is returned.
    const auto drag = [view](const QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &drop);
        return drop.dropAction();
    };
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(notes)});
    // The answer has to be a copy: a move would tell the source of the drag that it may remove the
    // original file.
    EXPECT_EQ(drag(file), Qt::CopyAction);
    settle();
    waitForOpenings();
    ASSERT_EQ(controller.documents().size(), 2u);
    EXPECT_EQ(controller.documents()[1]->displayName(), QStringLiteral("notes.md"));
    EXPECT_EQ(draft->string(), QStringLiteral("draft")) << "the path was not typed in";

    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(write(QStringLiteral("photo.png"), ""))});
    // The picture carries text beside its URL, as something the view itself can take. The returned
    // action is left unchecked, since only the number of documents matters here.
    picture.setText(QStringLiteral("photo.png"));
    drag(picture);
    settle();
    waitForOpenings();
    EXPECT_EQ(controller.documents().size(), 2u) << "a picture is not a document: the view decides";
}

TEST_F(Opening, ANewFileIsWrittenByItsFirstSaveOnly) {
    const QString fresh = path(QStringLiteral("new.md"));
    controller.openNewFile(QUrl::fromLocalFile(fresh), nullptr);
    settle();
    ASSERT_EQ(controller.documents().size(), 1u);
    MarkdownDocument* document = controller.documents()[0];
    EXPECT_EQ(document->displayName(), QStringLiteral("new.md"));
    EXPECT_FALSE(QFileInfo::exists(fresh)) << "nothing is written until saved";
    document->windowController()->text()->insert(QStringLiteral("# New\n"));
    ASSERT_TRUE(document->save());
    // The file holds exactly the bytes typed, with no mark in front and no line end added.
    EXPECT_EQ(contents(fresh), QByteArray("# New\n"));
}

TEST_F(Opening, NewTabsComeAfterTheCurrentTab) {
    EditorWindow* first = controller.createEditor();
    first->present();
    EditorWindow* second = controller.newTab(first);
    // Made last but from the first tab, so it goes directly after that one and pushes the second
    // tab to the end.
    EditorWindow* between = controller.newTab(first);
    TabGroupWindow* group = first->window()->tabGroup();
    ASSERT_EQ(group->count(), 3);
    EXPECT_EQ(group->page(0), first->window());
    EXPECT_EQ(group->page(1), between->window());
    EXPECT_EQ(group->page(2), second->window());
    // Untitled names follow the order of creation, not of the tabs: this tab stands second but was
    // made third.
    EXPECT_EQ(between->document()->displayName(), QStringLiteral("Untitled 3"));
}
}  // namespace
