// Reading and writing a document: bytes back as they were, atomic saves, edited marks and closing.
#include "DocumentFixture.h"

#include "window/DocumentWindow.h"
#include "source/SourceView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <csignal>
#include <sys/resource.h>

namespace {
class Saving : public DocumentFixture {
protected:
    MarkdownDocument* open(const QString& file) {
        const Result<MarkdownDocument*> opened = controller.openDocument(QUrl::fromLocalFile(file));
        EXPECT_TRUE(opened) << opened.error().toStdString();
        MarkdownDocument* document = opened ? opened.value() : nullptr;
        if (document && !document->windowController()) document->makeWindowControllers();
        return document;
    }

    static void type(MarkdownDocument* document, const QString& text) { document->windowController()->text()->insert(text); }
};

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
        EXPECT_TRUE(document->saveTo(document->fileURL()));
        EXPECT_EQ(contents(file), c.bytes);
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
        MarkdownDocument document;
        document.read(c.bytes);
        EXPECT_THROW(document.read(QByteArray("a\0b", 3)), EditorCore::InapplicableEncoding);
        EXPECT_EQ(document.data(), c.bytes);
        document.makeWindowControllers();
        EXPECT_EQ(document.windowController()->string(), c.text);
        EXPECT_EQ(document.data(), c.bytes);
        EXPECT_THROW(document.read(QByteArray("\xFF")), EditorCore::InapplicableEncoding);
        EXPECT_EQ(document.windowController()->string(), c.text);
        EXPECT_EQ(document.data(), c.bytes);
        document.close();
    }
}

TEST_F(Saving, KeepsTheByteOrderMarkAfterTheWholeTextIsReplaced) {
    const QString marked = write(QStringLiteral("marked.md"), "\xEF\xBB\xBFold\n");
    const QString plain = write(QStringLiteral("plain.md"), "old\n");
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
    type(document, QStringLiteral("a longer text than the file size limit allows\n"));

    // Root ignores file permissions; a file size limit makes the write itself fail, as a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tight = previous;
    tight.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool saved = document->save();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(contents(file), QByteArray("original\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("notes.md")));
    EXPECT_FALSE(errors[0].section(QLatin1Char('\n'), 1).trimmed().isEmpty()) << errors[0].toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.md")});
}

TEST_F(Saving, SavingWhereNoFileCanBeFailsAndChangesNothing) {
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

TEST_F(Saving, SavingThroughASymbolicLinkWritesItsTarget) {
    const QString target = write(QStringLiteral("target.md"), "old\n");
    const QString link = path(QStringLiteral("link.md"));
    ASSERT_TRUE(QFile::link(target, link));
    MarkdownDocument* document = open(link);
    type(document, QStringLiteral("new "));
    ASSERT_TRUE(document->save());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), QByteArray("new old\n"));
}

TEST_F(Saving, SaveAsMovesTheDocumentAndNotesItAsRecent) {
    MarkdownDocument* document = controller.makeUntitledDocument();
    document->makeWindowControllers();
    type(document, QStringLiteral("# Draft\n"));
    int renamed = 0;
    QObject::connect(document, &MarkdownDocument::fileURLChanged, [&] { ++renamed; });
    const QUrl url = QUrl::fromLocalFile(path(QStringLiteral("Draft ü.md")));
    ASSERT_TRUE(document->saveTo(url));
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
    write(QStringLiteral("notes.md"), "three\n");
    document->revertToSaved();
    EXPECT_EQ(editor->string(), QStringLiteral("three\n"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(editor->text()->isUndoAvailable());
    int line = -1, index = -1;
    editor->text()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 0);
}

TEST_F(Saving, RevertToSavedAsksFirstAndARefusalKeepsTheEdits) {
    const QString file = write(QStringLiteral("notes.md"), "saved\n");
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("edited "));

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
    write(QStringLiteral("notes.md"), QByteArray("bad \xFF byte"));
    document->revertToSaved();
    EXPECT_EQ(document->windowController()->string(), QStringLiteral("kept\n"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Saving, ClosingAnEditedDocumentAsksFirst) {
    const QString file = write(QStringLiteral("notes.md"), "text\n");
    MarkdownDocument* document = open(file);
    type(document, QStringLiteral("more "));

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
    text->selectRanges({{text->textLength(), 0}});
    text->paste();
    QGuiApplication::clipboard()->setText(QStringLiteral("four\nfive\n"));
    text->paste();
    ASSERT_TRUE(document->save());
    const QByteArray saved = contents(file);
    EXPECT_EQ(saved, "one\r\ntwo\r\nthree\r\none\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");

    text->selectRanges({{0, 5}});
    text->replaceSelectedText(QStringLiteral("one\n"));  // the first line now ends in LF
    settle();
    text->selectRanges({{text->textLength(), 0}});
    QGuiApplication::clipboard()->setText(QStringLiteral("six\r\n"));
    text->paste();
    EXPECT_TRUE(document->windowController()->string().endsWith(QStringLiteral("five\r\nsix\n")));
}
}  // namespace
