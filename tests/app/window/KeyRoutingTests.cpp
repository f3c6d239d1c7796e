// Key routing: keys that arrive where the document lost the focus go back to the source.
#include <QDialog>
#include <QSplitter>

#include "WindowFixture.h"
#include "window/EditorRoot.h"

namespace {
class KeyRouting : public WindowFixture {};

TEST_F(KeyRouting, AKeyOnAContainerViewGoesToTheSource) {
    // The caret starts at 0 and moves past each typed x, so the final "xxxxtext" also proves that
    // the loop met exactly four containers.
    EditorWindow* window = editor(QStringLiteral("text"));
    // The views between the source and its window: the inner split, the editor column, the outer split, the root view.
    for (QWidget* container = window->text()->parentWidget(); container != window->window();
         container = container->parentWidget()) {
        container->setFocusPolicy(Qt::StrongFocus);
        container->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), container);
        press(Qt::Key_X, QStringLiteral("x"));
        EXPECT_EQ(QApplication::focusWidget(), window->text());
    }
    EXPECT_EQ(window->string(), QStringLiteral("xxxxtext"));
}

TEST_F(KeyRouting, TypingWhileReadingOpensTheSourceAtTheCaret) {
    storeMode(2);
    EditorWindow* window = editor(QStringLiteral("one two"));
    settle();
    ASSERT_EQ(window->mode(), Mode::reading);
    // The selection runs from column 0 to column 3, which leaves the caret after "one". The typed
    // letter goes in there and does not replace the selected word, hence "onea two".
    window->text()->setSelection(0, 0, 0, 3);
    ASSERT_TRUE(window->preview());
    window->preview()->view()->setFocus();
    press(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(window->mode(), Mode::split);
    // The switch to split belongs to this window alone; the stored preference stays at reading.
    EXPECT_EQ(EditorWindow::storedMode(), Mode::reading);
    EXPECT_EQ(QApplication::focusWidget(), window->text());
    EXPECT_EQ(window->string(), QStringLiteral("onea two"));
    // One undo must take back the typed letter and nothing else.
    window->text()->undo();
    EXPECT_EQ(window->string(), QStringLiteral("one two"));
}

TEST_F(KeyRouting, NonTypingKeysReachThePreviewUnchanged) {
    storeMode(2);
    EditorWindow* window = editor(QStringLiteral("text"));
    settle();
    struct Case {
        const char* name;
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
    };
    // Space, return and tab carry text too, so having text is not enough to count as typing. The
    // last row is a plain letter that differs from real typing only by its repeat flag.
    const Case cases[] = {
        {"arrow", Qt::Key_Down, {}, Qt::NoModifier, false},
        {"space", Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, false},
        {"return", Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, false},
        {"tab", Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, false},
        {"ctrl", Qt::Key_C, QStringLiteral("c"), Qt::ControlModifier, false},
        {"super", Qt::Key_C, QStringLiteral("c"), Qt::MetaModifier, false},
        {"repeat", Qt::Key_B, QStringLiteral("b"), Qt::NoModifier, true},
    };
    for (const Case& c : cases) {
        // The focus is put back for each case, so that one key's effect on it cannot decide the
        // next.
        window->preview()->view()->setFocus();
        press(c.key, c.text, c.modifiers, c.repeat);
        EXPECT_EQ(window->mode(), Mode::reading) << c.name;
    }
    EXPECT_EQ(window->string(), QStringLiteral("text"));
}

TEST_F(KeyRouting, AnOpenDialogKeepsTheFocusWhereItIs) {
    EditorWindow* window = editor(QStringLiteral("text"));
    // The reader's focus alone would call for a move to the source, as the next test shows, so
    // here only the open dialog can hold it back.
    window->layout().reader()->setFocus();
    QDialog sheet(window->window()->tabGroup());
    sheet.setModal(true);
    sheet.show();
    settle();
    // Both ways to the source are called directly, the one before a key press and the general one,
    // and neither may take the focus from under the dialog.
    window->focus().prepareForKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    window->focus().restoreDocumentFocus(false);
    EXPECT_NE(window->window()->firstResponder(), window->text());
    sheet.close();
}

TEST_F(KeyRouting, NeedsDocumentFocusOnlyWhenNothingUsefulHasIt) {
    EditorWindow* window = editor(QStringLiteral("text"));
    window->text()->setFocus();
    EXPECT_FALSE(window->focus().needsDocumentFocus());
    // The reader itself counts as nothing useful, even though it is visible in split mode.
    window->layout().reader()->setFocus();
    EXPECT_TRUE(window->focus().needsDocumentFocus());
    window->setMode(Mode::source, false);  // hides the reader, moves the focus to the text
    EXPECT_FALSE(window->focus().needsDocumentFocus());
}
}  // namespace
