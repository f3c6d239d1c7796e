#include <QLineEdit>

#include "SourceFixture.h"
#include "source/FindBar.h"
#include "source/Indicators.h"

namespace {

class FindBarTest : public SourceFixture {
protected:
    bool marked(qint64 offset) const {
        return view->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                   static_cast<unsigned long>(Indicators::findMatch),
                                   static_cast<long>(view->offsets().position(offset))) != 0;
    }
    FindBar& bar() { return view->findBar(); }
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

}  // namespace
