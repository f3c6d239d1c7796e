// A text that becomes large after it opened (pastes, typing) gets what one opened large gets, and gives it back
// once it is small again. A large text is loaded into the view on a thread of its own.
#include <QClipboard>
#include <QScrollBar>

#include "WindowFixture.h"
#include "support/TestSupport.h"

namespace {
class LargeText : public WindowFixture {
protected:
    static void paste(EditorWindow* window, const QString& text) {
        QApplication::clipboard()->setText(text);
        window->perform(StandardEdit::paste, window->text());
        settle();
    }

    static void remove(EditorWindow* window, qint64 length) {
        window->replace({0, length}, QString(), {0, 0});
        settle();
    }

    static void undo(EditorWindow* window) {
        window->perform(StandardEdit::undo, window->text());
        settle();
    }
};

constexpr qsizetype large = EditorWindow::largeDocumentBytes;

TEST_F(LargeText, PastingPastTheSizeTurnsTheWrapOffAndUndoingItTurnsItBackOn) {
    EditorWindow* window = editor(QStringLiteral("# Notes\n\n"));
    ASSERT_TRUE(window->text()->softWrap());
    window->jump(window->textLength());

    paste(window, QString(large, QLatin1Char('x')));
    EXPECT_FALSE(window->text()->softWrap()) << "1,000,009 bytes";
    EXPECT_EQ(window->mode(), Mode::split) << "the mode the person chose stays";

    undo(window);
    EXPECT_TRUE(window->text()->softWrap()) << "small again";
}

TEST_F(LargeText, BytesCountNotCharactersAndTheWayBackIsAtHalfTheSize) {
    // 500,001 characters of two bytes each: large, though fewer characters than the size.
    EditorWindow* window = editor();
    paste(window, QString(large / 2 + 1, QChar(0xE9)));
    EXPECT_FALSE(window->text()->softWrap());

    // Deleting below the size but above half of it keeps the text large: no flipping while typing around it.
    remove(window, 10);
    EXPECT_FALSE(window->text()->softWrap()) << "999,982 bytes";
    remove(window, large / 4 + 1);
    EXPECT_TRUE(window->text()->softWrap()) << "below half the size";
}

TEST_F(LargeText, TheWrapThePersonChoseIsKept) {
    // Turned off before the text grew: it stays off after it shrinks.
    EditorWindow* unwrapped = editor();
    unwrapped->text()->setSoftWrap(false);
    paste(unwrapped, QString(large + 1, QLatin1Char('x')));
    undo(unwrapped);
    EXPECT_FALSE(unwrapped->text()->softWrap());

    // Turned on while large: the next keys leave it on.
    EditorWindow* wrapped = editor();
    paste(wrapped, QString(large + 1, QLatin1Char('x')));
    wrapped->text()->setSoftWrap(true);
    wrapped->type(QStringLiteral("more"));
    settle();
    EXPECT_TRUE(wrapped->text()->softWrap());
}

// Whatever reads the text of a window still loading it waits for it, so the text is whole whenever read; left alone,
// the view shows it when the thread is done: editable, unedited, nothing to undo, at the top.
TEST_F(LargeText, ALargeTextIsLoadedOffTheUIThreadAndWholeWheneverRead) {
    // Line breaks of every kind, tabs, Korean and a character beyond the basic plane: the document keeps the view's
    // code page, tabs and UTF-16 index.
    const QString line = QStringLiteral("- [ ] 할 일\t😀 one\r\n## heading\rlast\n");
    const QString text = line.repeated(large / line.size() + 1);
    const auto loading = [&text] {
        MarkdownDocument* document = MarkdownDocumentController::shared().makeUntitledDocument();
        document->addWindowController(std::make_unique<EditorWindow>(text));
        return document;
    };

    MarkdownDocument* read = loading();
    EditorWindow* window = read->windowController();
    ASSERT_TRUE(window->text()->isLoading()) << "the thread's answer comes through the event loop";
    EXPECT_TRUE(window->text()->isReadOnly());
    EXPECT_FALSE(window->isPristine());
    EXPECT_EQ(read->data(), text.toUtf8()) << "a save waits for the text";
    EXPECT_FALSE(window->text()->isLoading());

    MarkdownDocument* shown = loading();
    shown->windowController()->present();
    ASSERT_TRUE(waitFor([shown] { return !shown->windowController()->text()->isLoading(); }, 60'000));
    SourceView* view = shown->windowController()->text();
    EXPECT_EQ(view->textLength(), text.size());
    const qsizetype emoji = line.indexOf(QStringLiteral("😀"));
    const qint64 deep = text.size() - 3 * line.size() + emoji;
    EXPECT_EQ(view->textIn({deep, 2}), QStringLiteral("😀"));
    EXPECT_EQ(view->lineStart(deep), deep - emoji);
    EXPECT_EQ(view->tabWidth(), editor()->text()->tabWidth());
    EXPECT_EQ(view->eolMode(), QsciScintilla::EolWindows) << "the newline of the first line";
    EXPECT_FALSE(view->isReadOnly());
    EXPECT_FALSE(shown->isDocumentEdited());
    EXPECT_FALSE(view->isUndoAvailable());
    EXPECT_EQ(view->primarySelection(), (EditorCore::TextRange{0, 0}));
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);

    // Closed while it loads: the thread's document is dropped when it is done, without anyone waiting for it.
    loading()->close();
    settle();
}

// A key typed while the text loads is not lost on the read-only view: the text comes first, then the key.
TEST_F(LargeText, AKeyTypedWhileTheTextLoadsGoesIntoIt) {
    EditorWindow* window = editor();
    window->load(QString(large + 1, QLatin1Char('x')));
    ASSERT_TRUE(window->text()->isLoading());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(window->text(), &key);
    EXPECT_EQ(window->textIn({0, 2}), QStringLiteral("ax"));
    EXPECT_EQ(window->textLength(), large + 2);
}

// Opening a file at a line puts the caret there once the text is shown, without waiting for it.
TEST_F(LargeText, AJumpToALineWaitsForTheTextWithoutHoldingUpTheWindow) {
    const QString line = QStringLiteral("a line of the text\n");
    EditorWindow* window = editor();
    window->load(line.repeated(large / line.size() + 1));
    window->jumpToLine(3);
    EXPECT_TRUE(window->text()->isLoading());
    ASSERT_TRUE(waitFor([window] { return !window->text()->isLoading(); }, 60'000));
    settle();
    EXPECT_EQ(window->selection(), (EditorCore::TextRange{2 * line.size(), 0}));

    // A new version that arrives meanwhile (the file changed on disk) takes the place of the one loading.
    window->load(QString(large + 1, QLatin1Char('x')));
    window->replaceAll(QString(large + 1, QLatin1Char('y')));
    EXPECT_EQ(window->textIn({0, 1}), QStringLiteral("y"));
}

TEST_F(LargeText, ALargeTextLoadedUnwrappedWrapsOnceItIsCutDown) {
    EditorWindow* window = editor();
    window->load(QString(large + 1, QLatin1Char('x')));
    settle();
    EXPECT_FALSE(window->text()->softWrap());
    remove(window, window->textLength() - 10);
    EXPECT_TRUE(window->text()->softWrap());
}
}  // namespace
