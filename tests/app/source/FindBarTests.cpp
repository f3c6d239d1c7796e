/*
 * Drives the find bar through the source view: a test sets the text, opens the bar with findText,
 * gives it a query, then compares the offsets in matches() with the marks set in the view. Offsets
 * count UTF-16 units while the editor component counts bytes, so the fixture converts before it
 * asks about a mark. Texts longer than LatestWork::inPlaceUnits are counted on a worker thread,
 * and a test must call LatestWork::settle before it reads those results.
 */
#include <QLabel>
#include <QLineEdit>

#include "SourceFixture.h"
#include "source/FindBar.h"
#include "source/Indicators.h"
#include "source/LatestWork.h"
#include "support/TestSupport.h"

namespace {

class FindBarTest : public SourceFixture {
protected:
    // A mark is an indicator on bytes, so the offset is converted first: in "foo Foo 😀foo" offset
    // 11 is byte 13, as the emoji takes two units but four bytes. Any nonzero indicator value
    // counts as marked.
    bool marked(qint64 offset) const {
        return view->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                   static_cast<unsigned long>(Indicators::findMatch),
                                   static_cast<long>(view->offsets().position(offset))) != 0;
    }
    FindBar& bar() { return view->findBar(); }
    QString countShown() { return bar().findChildren<QLabel*>().back()->text(); }

    // Long enough to be searched on a worker thread: "Needle" at 10 and "needle" past a non-BMP character near the end.
    static QString longText() {
        QString text(LatestWork::inPlaceUnits + 10'000, u'x');
        text.replace(10, 6, QStringLiteral("Needle"));
        // Eight units replace eight, so the length stays put: the emoji takes two units at size -
        // 20 and the word starts at size - 18.
        text.replace(text.size() - 20, 8, QStringLiteral("😀needle"));
        return text;
    }
};

TEST_F(FindBarTest, SearchesIncrementallyAndRespectsTheCaseToggle) {
    view->setText(QStringLiteral(u"foo Foo 😀foo"));
    view->findText(FindAction::showFind);
    EXPECT_FALSE(bar().isHidden());
    bar().setQuery("foo");
    EXPECT_EQ(bar().matches(), (std::vector<qint64>{0, 4, 10}));
    EXPECT_TRUE(marked(11));
    EXPECT_FALSE(marked(3));
    bar().setCaseSensitive(true);
    EXPECT_EQ(bar().matches(), (std::vector<qint64>{0, 10}));
}

TEST_F(FindBarTest, NextAndPreviousWrapAround) {
    view->setText("ab ab ab");
    view->findText(FindAction::showFind);
    bar().setQuery("ab");
    // The matches start at 0, 3 and 6. The caret at 4 is inside the second, so next passes on to
    // 6, and the step after that wraps to 0.
    view->selectRanges({{4, 0}});
    view->findText(FindAction::next);
    EXPECT_EQ(view->primarySelection(), (EditorCore::TextRange{6, 2}));
    view->findText(FindAction::next);
    EXPECT_EQ(view->primarySelection(), (EditorCore::TextRange{0, 2}));
    view->findText(FindAction::previous);
    EXPECT_EQ(view->primarySelection(), (EditorCore::TextRange{6, 2}));
}

TEST_F(FindBarTest, ShowingTakesASingleLineSelectionAsTheQuery) {
    setMarked("x «needle» y");
    view->findText(FindAction::showReplace);
    EXPECT_EQ(bar().query(), "needle");
    EXPECT_TRUE(bar().replaceShown());
}

TEST_F(FindBarTest, ReplaceAllIsOneUndoStep) {
    view->setText("a-b-c-d");
    view->findText(FindAction::showReplace);
    bar().setQuery("-");
    bar().setReplacement("+=");
    // Each replacement adds a character, so the matches at 1, 3 and 5 end up at 1, 4 and 7, and
    // all three must come back with a single undo.
    bar().replaceAll();
    EXPECT_EQ(view->text(), "a+=b+=c+=d");
    EXPECT_TRUE(bar().matches().empty());
    view->undo();
    EXPECT_EQ(view->text(), "a-b-c-d");
}

TEST_F(FindBarTest, ReplaceChangesTheSelectedMatchAndMovesToTheNext) {
    view->setText("cat cat");
    view->findText(FindAction::showReplace);
    bar().setQuery("cat");
    bar().setReplacement("dog");
    view->findText(FindAction::next);
    bar().replaceCurrent();
    EXPECT_EQ(view->text(), "dog cat");
    EXPECT_EQ(view->primarySelection(), (EditorCore::TextRange{4, 3}));
}

TEST_F(FindBarTest, MatchesFollowEdits) {
    view->setText("one");
    view->findText(FindAction::showFind);
    bar().setQuery("one");
    // Adds a second match at 4; the highlight call then makes the bar search the changed text.
    view->replaceText({3, 0}, " one", {7, 0});
    view->highlight();
    EXPECT_EQ(bar().matches(), (std::vector<qint64>{0, 4}));
    EXPECT_TRUE(marked(5));
}

TEST_F(FindBarTest, EscapeClosesTheBarAndClearsTheMarks) {
    view->setText("find me");
    view->findText(FindAction::showFind);
    bar().setQuery("me");
    ASSERT_TRUE(marked(5));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar().findChild<QLineEdit*>(), &escape);
    EXPECT_TRUE(bar().isHidden());
    EXPECT_FALSE(marked(5));
}

TEST_F(FindBarTest, ThousandsOfMatchesAreMarkedUpToTheLimit) {
    view->setText(QStringLiteral("ab\n").repeated(30'000));
    view->findText(FindAction::showFind);
    bar().setQuery("ab");
    // Match n, counted from 0, starts at 3 * n, so 19,999 is the last one marked, although
    // matches() holds all 30,000.
    ASSERT_EQ(bar().matches().size(), 30'000u);
    ASSERT_TRUE(waitFor([this] { return marked(3 * 19'999); })) << "the 20,000th match";
    // A further slice would have been marked by now: the marking goes on from timers of no interval.
    waitPastTimers(std::chrono::milliseconds(0));
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(3 * 20'000)) << "the 20,001st match";
}

TEST_F(FindBarTest, ALongTextIsSearchedOnAWorkerWithTheSameMatches) {
    const QString text = longText();
    view->setText(text);
    view->findText(FindAction::showFind);
    for (const bool caseSensitive : {false, true}) {
        SCOPED_TRACE(caseSensitive);
        bar().setCaseSensitive(caseSensitive);
        bar().setQuery("needle");
        EXPECT_TRUE(bar().counting());
        LatestWork::settle();
        EXPECT_FALSE(bar().counting());
        const std::vector<qint64> inPlace =
            caseSensitive ? std::vector<qint64>{text.size() - 18} : std::vector<qint64>{10, text.size() - 18};
        EXPECT_EQ(bar().matches(), inPlace);
        EXPECT_TRUE(marked(text.size() - 17));
        // On the second pass this also shows that the mark the first pass left on "Needle" is
        // gone.
        EXPECT_EQ(marked(11), !caseSensitive);
        EXPECT_EQ(countShown(), caseSensitive ? "1 match" : "2 matches");
    }
}

TEST_F(FindBarTest, ACountOfAnOlderTextIsDroppedAndNextWaitsForTheCount) {
    view->setText(longText());
    view->findText(FindAction::showFind);
    bar().setQuery("needle");
    // The edit comes before the count has been delivered and moves the old matches by 7, so
    // offsets found in the old text no longer fit.
    view->replaceText({0, 0}, QStringLiteral("needle "), {0, 0}, false);
    LatestWork::settle();
    EXPECT_NE(countShown(), "2 matches") << "counted in the text before the edit";

    view->highlight();  // the pass after an edit searches again
    view->selectRanges({{5, 0}});
    view->findText(FindAction::next);
    EXPECT_EQ(view->primarySelection(), (EditorCore::TextRange{5, 0})) << "next waits for the count";
    LatestWork::settle();
    // With the inserted word at 0, the old match at 10 is now at 17. The caret at 5 is inside the
    // first match, so the waiting next selects the second of three.
    EXPECT_EQ(view->primarySelection(), (EditorCore::TextRange{17, 6}));
    EXPECT_EQ(countShown(), "2 of 3");
}

}  // namespace
