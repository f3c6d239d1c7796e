/*
 * Checks a shown source view by what it does to its text, its colours and its key events. Key
 * cases compare marked text before and after one key. Colour tests set the text, call highlight()
 * and then ask Scintilla which indicator covers an offset, since the colours are indicators laid
 * over the text. Chord tests send shortcut override events and look at whether the view accepts
 * them, which decides if a key goes to the view or to a menu shortcut.
 */
#include <QShortcutEvent>

#include "SourceFixture.h"
#include "shell/ExtraCommand.h"
#include "source/EditorColor.h"
#include "source/Highlighter.h"
#include "source/Indicators.h"

namespace {

TEST_P(SourceKeyTest, EditsAsMarked) {
    setMarked(QString::fromUtf8(GetParam().before));
    press(GetParam().key, GetParam().modifiers);
    // marked() writes the selections back into the text, so one string comparison covers both the
    // edit and where the carets end up.
    EXPECT_EQ(marked(), QString::fromUtf8(GetParam().after));
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;

// A single caret after an item's text gets the next marker: "3. three" is followed by "4. ", and a
// ticked task by an unticked box. The new line takes the line end the document already uses, be it
// CR LF or a lone CR. With several carets or a selection Return only breaks the line, so in "-
// «ab»c" the c lands on a line without a marker.
INSTANTIATE_TEST_SUITE_P(
    Return, SourceKeyTest,
    ::testing::Values(KeyCase{"BulletContinues", "- item|", Qt::Key_Return, none, "- item\n- |"},
                      KeyCase{"NumberGrows", "3. three|", Qt::Key_Return, none, "3. three\n4. |"},
                      KeyCase{"TaskGetsAnEmptyBox", "  - [x] done|", Qt::Key_Return, none, "  - [x] done\n  - [ ] |"},
                      KeyCase{"EmptyItemEndsTheList", "- a\n- |", Qt::Key_Return, none, "- a\n|"},
                      KeyCase{"OnlyTextBeforeTheCaretCounts", "- it|em", Qt::Key_Return, none, "- it\n- |em"},
                      KeyCase{"PlainLine", "plain|", Qt::Key_Enter, Qt::KeypadModifier, "plain\n|"},
                      KeyCase{"CrLfDocument", "first\r\nsecond|", Qt::Key_Return, none, "first\r\nsecond\r\n|"},
                      KeyCase{"CrLfList", "- a\r\n- b|", Qt::Key_Return, none, "- a\r\n- b\r\n- |"},
                      KeyCase{"LoneCrDocument", "- a\r- b|", Qt::Key_Return, none, "- a\r- b\r- |"},
                      KeyCase{"SeveralCaretsDoNotContinue", "- a|\n- b|", Qt::Key_Return, none, "- a\n|\n- b\n|"},
                      KeyCase{"SelectionIsReplaced", "- «ab»c", Qt::Key_Return, none, "- \n|c"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Indenting keeps the same lines selected with the selection grown over the added spaces: «a\nb»
// covers 3 characters before and 11 after, as each line gains four.
INSTANTIATE_TEST_SUITE_P(
    Tab, SourceKeyTest,
    ::testing::Values(KeyCase{"CaretInsertsATab", "a|b", Qt::Key_Tab, none, "a\t|b"},
                      KeyCase{"SelectionIndentsItsLines", "«a\nb»", Qt::Key_Tab, none, "«    a\n    b»"},
                      KeyCase{"BacktabOutdents", "    a|", Qt::Key_Backtab, Qt::ShiftModifier, "a|"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

class SourceViewTest : public SourceFixture {
protected:
    // Index of the highlight colour at a UTF-16 offset, -1 when uncoloured.
    int colourAt(qint64 offset) const {
        // Scintilla counts in UTF-8 bytes, so the UTF-16 offset is converted before it is asked.
        const unsigned long position = static_cast<unsigned long>(view->offsets().position(offset));
        // The lowest role found is the answer, so a heading colour left under a code colour would
        // be reported as heading and fail the test.
        for (int role = 0; role < 6; ++role) {
            if (view->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                    static_cast<unsigned long>(Indicators::syntax + role), static_cast<long>(position)))
                return role;
        }
        return -1;
    }

    QColor indicatorColour(int role) const {
        const long bgr = view->SendScintilla(QsciScintillaBase::SCI_INDICGETFORE,
                                             static_cast<unsigned long>(Indicators::syntax + role));
        // Scintilla keeps red in the lowest byte: 0xFF7A00 comes out as red 0x00, green 0x7A and
        // blue 0xFF.
        return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                      static_cast<int>((bgr >> 16) & 0xFF));
    }
};

// These are offsets from Indicators::syntax, so their order must match the order of the indicators
// there.
constexpr int heading = 0, strong = 1, link = 2, list = 3, code = 4, arrow = 5;

TEST_F(SourceViewTest, HighlightColoursTheRowsWithLaterRowsWinning) {
    const QString text = "# Title `code` end\n- **bold `x`** [a](b)\n  a --> b\n```\nplain";
    view->setText(text);
    view->highlight();
    // Code inside a heading or bold text takes the code colour, and the heading colour resumes
    // after it at "end". The fence is never closed, yet the line below it stays uncoloured.
    EXPECT_EQ(colourAt(text.indexOf("Title")), heading);
    EXPECT_EQ(colourAt(text.indexOf("code")), code);
    EXPECT_EQ(colourAt(text.indexOf("end")), heading);
    EXPECT_EQ(colourAt(text.indexOf("- **")), list);
    EXPECT_EQ(colourAt(text.indexOf("bold")), strong);
    EXPECT_EQ(colourAt(text.indexOf("x`")), code);
    EXPECT_EQ(colourAt(text.indexOf("[a]")), link);
    EXPECT_EQ(colourAt(text.indexOf("a -->")), arrow);
    EXPECT_EQ(colourAt(text.indexOf("```")), code);
    EXPECT_EQ(colourAt(text.indexOf("plain")), -1);
}

TEST_F(SourceViewTest, HighlightIsDisplayOnly) {
    view->setText("# Title");
    // Setting the text may itself count as an edit; with the undo history and the modified flag
    // cleared, whatever shows up below can only come from highlight().
    view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    view->setModified(false);
    view->highlight();
    EXPECT_EQ(colourAt(2), heading);
    EXPECT_FALSE(view->isModified());
    EXPECT_FALSE(view->isUndoAvailable());
    EXPECT_EQ(view->text(), "# Title");
}

TEST_F(SourceViewTest, HighlightRemovesStaleColours) {
    view->setText("# Title");
    view->highlight();
    // Without its "# " the line is plain "Title", but its letters were coloured as part of the
    // heading, so the second highlight() has to clear them.
    view->replaceText({0, 2}, "", {0, 0});
    view->highlight();
    EXPECT_EQ(colourAt(0), -1);
}

TEST_F(SourceViewTest, NothingIsColouredWhenTheVisibleLinesReachTheLimit) {
    // The first line alone is six characters over the limit. The short heading below it must stay
    // plain too: the limit stops the colouring as a whole, not just that of the long line.
    const QString text = "# big " + QString(Highlighter::limit, u'x') + "\n# small";
    view->setText(text);
    view->highlight();
    EXPECT_EQ(colourAt(2), -1);
    EXPECT_EQ(colourAt(text.indexOf("small")), -1);
}

TEST_F(SourceViewTest, PaletteChangeRecoloursWithoutHighlightingAgain) {
    view->setText("# Title");
    view->highlight();
    EXPECT_EQ(indicatorColour(heading), editorColor(QColor(0x00, 0x7A, 0xFF), 0).light);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    view->setPalette(dark);
    // highlight() is not called after the palette changes: the marks stay on the text and only the
    // colour their indicator is drawn with is replaced.
    EXPECT_EQ(indicatorColour(heading), QColor(0xFF, 0x85, 0x1C));
    EXPECT_EQ(colourAt(2), heading);
    EXPECT_EQ(view->paper(), QColor(0x11, 0x11, 0x15));
}

TEST_F(SourceViewTest, MenuChordsAreLeftToTheMenus) {
    const std::vector<QKeyCombination> menuChords{Qt::CTRL | Qt::Key_D,
                                                  Qt::CTRL | Qt::Key_L,
                                                  Qt::CTRL | Qt::Key_T,
                                                  Qt::CTRL | Qt::Key_U,
                                                  Qt::CTRL | Qt::SHIFT | Qt::Key_L,
                                                  Qt::CTRL | Qt::SHIFT | Qt::Key_U,
                                                  Qt::CTRL | Qt::Key_Up,
                                                  Qt::CTRL | Qt::Key_Down,
                                                  Qt::CTRL | Qt::Key_BracketRight,
                                                  Qt::CTRL | Qt::Key_BracketLeft,
                                                  Qt::META | Qt::Key_Slash,
                                                  Qt::CTRL | Qt::ALT | Qt::Key_Up,
                                                  Qt::ALT | Qt::Key_Up,
                                                  Qt::ALT | Qt::Key_Down};
    for (const QKeyCombination chord : menuChords) {
        QKeyEvent event(QEvent::ShortcutOverride, chord.key(), chord.keyboardModifiers());
        // A new key event starts out accepted. Clearing that first means an accepted event was
        // accepted by the view.
        event.ignore();
        QApplication::sendEvent(view.get(), &event);
        EXPECT_FALSE(event.isAccepted()) << QKeySequence(chord).toString().toStdString();
    }
    // The counterpart: keys the view edits or moves with must be claimed, or a shortcut could take
    // them first. It also shows that the view does not simply refuse every chord.
    const std::vector<QKeyCombination> editingChords{Qt::CTRL | Qt::Key_Left, Qt::CTRL | Qt::Key_Z,
                                                     Qt::CTRL | Qt::Key_Backspace, Qt::Key_Left};
    for (const QKeyCombination chord : editingChords) {
        QKeyEvent event(QEvent::ShortcutOverride, chord.key(), chord.keyboardModifiers());
        event.ignore();
        QApplication::sendEvent(view.get(), &event);
        EXPECT_TRUE(event.isAccepted()) << QKeySequence(chord).toString().toStdString();
    }
}

TEST_F(SourceViewTest, EveryChordOfTheCommandTableReachesTheMenus) {
    for (const ExtraCommand& row : ExtraCommand::all()) {
        const QKeySequence sequence = row.key.keySequence();
        // A command without a shortcut has no chord to send. For the others the first chord of the
        // sequence is checked.
        if (sequence.isEmpty()) continue;
        QKeyEvent event(QEvent::ShortcutOverride, sequence[0].key(), sequence[0].keyboardModifiers());
        event.ignore();
        QApplication::sendEvent(view.get(), &event);
        EXPECT_FALSE(event.isAccepted()) << row.title.toStdString();
    }
}

TEST_F(SourceViewTest, UpdateFontKeepsTheTextAndAppliesTheSize) {
    view->setText("abc");
    const long before = view->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
    view->setPointSize(30);
    // The line height comes from the component itself, so it grows only if the new size has
    // reached the font it draws with.
    EXPECT_GT(view->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL), before);
    EXPECT_EQ(view->text(), "abc");
}

}  // namespace
