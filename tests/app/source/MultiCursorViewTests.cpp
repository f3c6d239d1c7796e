/*
 * Exercises editing with several carets and selections at once: typing, pasting, deleting,
 * composing with an input method, clicking, and how the view reports what it did. Many tests write
 * text and selections together as one marked string, with | for a caret and «» for a selection,
 * then compare the marked string that results. Two signals are checked as listeners see them:
 * edited describes a replacement after the text has changed, so that it can be replayed, and
 * viewportChanged is counted only after the event loop has run.
 */
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <random>

#include "SourceFixture.h"
#include "source/QtText.h"

using EditorCore::Text;
using EditorCore::TextEdit;
using EditorCore::TextRange;

namespace {

class MultiCursorViewTest : public SourceFixture {
protected:
    // Finds the character's place in the viewport from its byte position. The shift of 1 and 4
    // pixels puts the pointer inside the character rather than on its edge.
    void click(qint64 offset, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const long position = static_cast<long>(view->offsets().position(offset));
        const QPointF point(view->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position) + 1,
                            view->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position) + 4);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, view->viewport()->mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }

    // One step of a composition: preedit replaces the provisional text, commit makes text final,
    // and a call with both empty cancels. The event goes to the view itself, whereas mouse events
    // go to its viewport.
    void compose(const QString& preedit, const QString& commit = {}) {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty()) event.setCommitString(commit);
        QApplication::sendEvent(view.get(), &event);
    }
};

TEST_F(MultiCursorViewTest, TypingAtTwoCaretsIsOneUndoStep) {
    setMarked("a|b|c");
    type("x");
    EXPECT_EQ(marked(), "ax|bx|c");
    view->undo();
    EXPECT_EQ(view->text(), "abc");
}

TEST_F(MultiCursorViewTest, ReplacementNeverMergesWithTypingAroundIt) {
    setMarked("ab|");
    type("c");
    // Leaves the caret at 3, right after the typed c, so that the d continues where typing
    // stopped; the replacement must still split the two into separate undo steps.
    ASSERT_TRUE(view->replaceText({0, 1}, "A", {3, 0}));
    type("d");
    EXPECT_EQ(view->text(), "Abcd");
    view->undo();
    EXPECT_EQ(view->text(), "Abc");
    view->undo();
    EXPECT_EQ(view->text(), "abc");
    view->undo();
    EXPECT_EQ(view->text(), "ab");
}

TEST_F(MultiCursorViewTest, TouchingSelectionsStayApartAndAreReplacedSeparately) {
    setMarked("«ab»«cd»e");
    EXPECT_EQ(view->editingRanges(), (std::vector<TextRange>{{0, 2}, {2, 2}}));
    type("x");
    EXPECT_EQ(marked(), "x|x|e");
}

TEST_F(MultiCursorViewTest, PasteGivesOneLinePerCaretWhenTheCountsMatch) {
    // Three lines for three carets; \r\n counts as one break, so no empty line is dealt out.
    QApplication::clipboard()->setText("1\r\n2\n3");
    setMarked("a|b|c|");
    view->paste();
    EXPECT_EQ(marked(), "a1|b2|c3|");
}

TEST_F(MultiCursorViewTest, PasteGivesTheWholeTextToEveryCaretOtherwise) {
    QApplication::clipboard()->setText("1\n2");
    setMarked("a|b|c|");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(marked(), "a1\n2|b1\n2|c1\n2|");
}

TEST_F(MultiCursorViewTest, BackspaceDeletesWholeClustersAtEveryCaret) {
    // The clusters are 4, 8 and 2 UTF-16 units long, so deleting one unit or one code point would
    // leave part of each behind.
    setMarked(QStringLiteral(u"👍🏽|x👨‍👩‍👧|e\u0301|"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(marked(), "|x|");  // the last two carets meet
    view->undo();
    EXPECT_EQ(view->text(), QStringLiteral(u"👍🏽x👨‍👩‍👧e\u0301"));
}

TEST_F(MultiCursorViewTest, BackspaceAtTheStartOfTheTextLeavesThatCaret) {
    setMarked("|abcd|efg");
    press(Qt::Key_Backspace);
    EXPECT_EQ(marked(), "|abc|efg");
}

TEST_F(MultiCursorViewTest, DeleteForwardRemovesTheClusterAfterEachCaretAndSelections) {
    // The emoji goes as a whole, the selection loses just its own text, and the caret at the end
    // has nothing to delete but stays.
    setMarked(QStringLiteral(u"|😀a«bc»d|"));
    press(Qt::Key_Delete);
    EXPECT_EQ(marked(), "|a|d|");
}

TEST_F(MultiCursorViewTest, EscapeCollapsesToTheEndOfThePrimarySelection) {
    setMarked("a«bc»d|e|");
    press(Qt::Key_Escape);
    EXPECT_EQ(marked(), "abc|de");

    setMarked("ab|c");
    press(Qt::Key_Escape);
    EXPECT_EQ(marked(), "ab|c");
}

TEST_F(MultiCursorViewTest, CompositionHappensAtTheFirstCaretAndTheCommitIsMirrored) {
    setMarked("|x |");
    compose(QStringLiteral(u"ㅎ"));
    EXPECT_TRUE(view->hasMarkedText());
    // During the composition the other caret is set aside; the commit brings it back and repeats
    // the text there.
    EXPECT_EQ(view->editingRanges().size(), 1u);
    compose({}, QStringLiteral(u"한"));
    EXPECT_FALSE(view->hasMarkedText());
    EXPECT_EQ(marked(), QStringLiteral(u"한|x 한|"));
}

TEST_F(MultiCursorViewTest, CancelledCompositionIsNotMirrored) {
    setMarked("|x |");
    compose(QStringLiteral(u"ㅎ"));
    compose({});
    EXPECT_FALSE(view->hasMarkedText());
    EXPECT_EQ(view->text(), "x ");
}

// A composition started over selections keeps them until it commits: a cancelled one leaves text and
// selections as they were, and a commit replaces every selection in one undo step.
struct CompositionCase {
    const char* name;
    const char16_t* before;
    const char16_t* committed;  // after committing 한; the text is `before` again after a cancel or an undo
};

// GoogleTest calls this to show a parameter, so a failure names the case instead of printing raw
// bytes.
void PrintTo(const CompositionCase& c, std::ostream* out) { *out << c.name; }

class CompositionOverSelectionsTest : public MultiCursorViewTest,
                                      public ::testing::WithParamInterface<CompositionCase> {};

TEST_P(CompositionOverSelectionsTest, CancelKeepsEverythingAndCommitReplacesEverySelection) {
    const QString before = QString::fromUtf16(GetParam().before);
    setMarked(before);
    // Two preedits in a row, as when an input method builds up a syllable: the second must replace
    // the first and not add to it.
    compose(QStringLiteral(u"ㅎ"));
    compose(QStringLiteral(u"하"));
    EXPECT_TRUE(view->hasMarkedText());
    compose({});
    EXPECT_FALSE(view->hasMarkedText());
    EXPECT_EQ(marked(), before);

    compose(QStringLiteral(u"ㅎ"));
    compose(QStringLiteral(u"하"));
    compose({}, QStringLiteral(u"한"));
    EXPECT_EQ(marked(), QString::fromUtf16(GetParam().committed));
    view->undo();
    EXPECT_EQ(view->text(), QString(before).remove(u'«').remove(u'»').remove(u'|'));
}

INSTANTIATE_TEST_SUITE_P(Selections, CompositionOverSelectionsTest,
                         ::testing::Values(CompositionCase{"one selection", u"aaa «bbb»", u"aaa 한|"},
                                           CompositionCase{"three selections", u"«bbb» «bbb» «bbb»", u"한| 한| 한|"},
                                           CompositionCase{"a selection and a caret", u"«ab» x|y", u"한| x한|y"},
                                           CompositionCase{"touching selections", u"«ab»«cd»e", u"한|한|e"}));

TEST_F(MultiCursorViewTest, AClickLeavesOneCaretAndCtrlClickAddsOne) {
    setMarked("one| two| three|");
    click(1);
    EXPECT_EQ(marked(), "o|ne two three");
    click(5, Qt::ControlModifier);
    EXPECT_EQ(marked(), "o|ne t|wo three");
    type("x");
    EXPECT_EQ(marked(), "ox|ne tx|wo three");
}

TEST_F(MultiCursorViewTest, AnArrowKeyLeavesThePrimarySelectionOnly) {
    setMarked("ab|cd|ef");
    press(Qt::Key_Right);
    EXPECT_EQ(marked(), "abc|def");
}

TEST_F(MultiCursorViewTest, ARefusedBatchChangesNothing) {
    setMarked("ab|cdef");
    // Both ranges lie inside the text, but the one at 4 comes before the one at 1. The batch is
    // refused as a whole, so neither letter appears.
    view->apply({TextEdit({4, 1}, u"x"), TextEdit({1, 1}, u"y")});
    EXPECT_EQ(marked(), "ab|cdef");
}

TEST_F(MultiCursorViewTest, ABatchWithSelectionsBeyondTheEditedSpanStillApplies) {
    setMarked("|abcdef");
    view->apply({TextEdit({2, 1}, u"X", TextRange{0, 1}), TextEdit({4, 1}, u"Y", TextRange{6, 0})});
    EXPECT_EQ(marked(), "«a»bXdYf|");
}

TEST_F(MultiCursorViewTest, EditsAreAnnouncedWhenCompleteAsOneReplacementEach) {
    view->setText(QString::fromUtf8("abc\nd😀f"));
    struct Announced {
        qint64 location, removed, added;
        QString text;
        bool operator==(const Announced&) const = default;
    };
    std::vector<Announced> announced;
    int changes = 0;
    // Keeps the text as seen from inside the signal, which shows that the edit is already complete
    // when it is announced.
    QObject::connect(view.get(), &MultiCursorView::edited, [&](qint64 location, qint64 removed, qint64 added) {
        announced.push_back({location, removed, added, view->text()});
    });
    QObject::connect(view.get(), &QsciScintilla::textChanged, [&] { ++changes; });
    view->selectRanges({{5, 2}});
    type("é");
    view->undo();
    // Setting the marked text replaces all 8 units with abc, hence {0, 8, 3}. Typing y at 1 and 3
    // is announced as one replacement from the first caret to the last: bc, 2 units, becomes ybcy,
    // 4 units.
    setMarked("a|bc|");
    type("y");
    EXPECT_EQ(announced, (std::vector<Announced>{{5, 2, 1, QString::fromUtf8("abc\ndéf")},
                                                 {5, 1, 2, QString::fromUtf8("abc\nd😀f")},
                                                 {0, 8, 3, "abc"},
                                                 {1, 2, 4, "aybcy"}}));
    EXPECT_EQ(changes, 4);
}

// Whatever changes the text (replacements at several places at once, typing, undo, redo, the whole text
// replaced), the announced replacements, replayed on a copy, give the view's text.
TEST_F(MultiCursorViewTest, AnnouncedReplacementsReplayedOnACopyGiveTheText) {
    view->setText(QString::fromUtf8("# Title\n\nSome wörds 😀 here\r\nand there\n"));
    QString copy = view->text();
    // Takes the added text out of the view itself, which works because the view already holds the
    // new text when the signal comes.
    QObject::connect(view.get(), &MultiCursorView::edited, [&](qint64 location, qint64 removed, qint64 added) {
        copy.replace(qsizetype(location), qsizetype(removed), view->textIn({location, added}));
    });
    const QString pieces[] = {"x", "", "\n", "é", QString::fromUtf8("😀"), "- [ ] ", "\r\n", "한국어"};
    // A fixed seed repeats the same steps in each run of a build, so a failing step can be reached
    // again.
    std::mt19937 random(6);
    for (int step = 0; step < 300; ++step) {
        const qint64 length = view->textLength();
        const auto pick = [&](qint64 limit) { return std::uniform_int_distribution<qint64>(0, limit)(random); };
        switch (random() % 4) {
            case 0: {
                // Two places at once, as one batch; offsets off a character boundary are fine for the view.
                const qint64 first = pick(length / 2);
                // Never before first, so the batch is in ascending order; both may fall on the
                // same offset.
                const qint64 second = first + pick(length - first);
                view->apply({TextEdit({first, 0}, QtText::text(pieces[random() % 8])),
                             TextEdit({second, 0}, QtText::text(pieces[random() % 8]))});
                break;
            }
            case 1: {
                const qint64 at = pick(length);
                // Removes up to 6 units, but no more than are left after the chosen offset.
                view->replaceText({at, pick(std::min<qint64>(length - at, 6))}, pieces[random() % 8], {at, 0});
                break;
            }
            case 2:
                view->undo();
                break;
            default:
                view->redo();
                break;
        }
        ASSERT_EQ(copy, view->text()) << "step " << step;
    }
}

}  // namespace

namespace {

class ViewportTest : public SourceFixture {
protected:
    void SetUp() override {
        SourceFixture::SetUp();
        QString text;
        for (int i = 1; i <= 400; ++i) text += "line " + QString::number(i) + '\n';
        view->setText(text);
        view->setFocus();
        // Lets the notices caused by setting up arrive before the counter is connected, so that a
        // test starts from 0.
        settle();
        QObject::connect(view.get(), &MultiCursorView::viewportChanged, [this] { ++changes; });
    }

    // Runs the event loop until nothing is left to do, so that every queued notice has arrived.
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    long firstVisibleLine() const { return view->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE); }

    // Runs on through a test without a reset, so later checks expect the total so far.
    int changes = 0;
};

// The component scrolls itself for these keys without a word to its scroll bar's listeners.
TEST_F(ViewportTest, KeysThatScrollAreAnnouncedOncePerTurn) {
    press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    // Both keys were pressed before this runs the event loop, so their two scrolls share one
    // notice.
    settle();
    EXPECT_GT(firstVisibleLine(), 0);
    EXPECT_EQ(changes, 1);

    press(Qt::Key_End, Qt::ControlModifier);
    settle();
    EXPECT_GT(firstVisibleLine(), 300);
    EXPECT_EQ(changes, 2);
}

TEST_F(ViewportTest, GoingToALineAndResizingAreAnnounced) {
    view->scrollToRange({view->textLength() / 2, 0});
    settle();
    EXPECT_EQ(changes, 1);
    view->resize(500, 300);
    settle();
    EXPECT_EQ(changes, 2);
}

// One line down and one character right keep the caret on screen, so nothing scrolls and no notice
// may come.
TEST_F(ViewportTest, MovingInsideTheVisibleLinesIsNot) {
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    settle();
    EXPECT_EQ(changes, 0);
}

}  // namespace
