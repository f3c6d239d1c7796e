// A text that becomes large after it opened (pastes, typing) gets what one opened large gets, and gives it back
// once it is small again.
#include <QClipboard>

#include "WindowFixture.h"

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

TEST_F(LargeText, ALargeTextLoadedUnwrappedWrapsOnceItIsCutDown) {
    EditorWindow* window = editor();
    window->load(QString(large + 1, QLatin1Char('x')));
    settle();
    EXPECT_FALSE(window->text()->softWrap());
    remove(window, window->textLength() - 10);
    EXPECT_TRUE(window->text()->softWrap());
}
}  // namespace
