/*
 * Checks the line number ruler from two sides: the labels it gives for the lines now on screen,
 * and the cached line starts from which it works out the number at an offset. The cache grows as
 * far as a question needs and is cut back at an edit, so one test reads it through starts()
 * between calls. Where wrapping or an edit must take effect first, the event loop runs before
 * labels or widths are read.
 */
#include "SourceFixture.h"
#include "source/LineNumbers.h"

namespace {

class LineNumbersTest : public SourceFixture {
protected:
    std::vector<qint64> numbers() {
        std::vector<qint64> result;
        for (const LineNumbers::Label& label : view->lineNumbers().labels()) result.push_back(label.number);
        return result;
    }
};

TEST_F(LineNumbersTest, AnEmptyDocumentShowsOne) {
    view->setText("");
    EXPECT_EQ(numbers(), std::vector<qint64>{1});
}

TEST_F(LineNumbersTest, TheEmptyLineAfterAFinalBreakIsNumbered) {
    view->setText("a\r\nb\rc\n");
    EXPECT_EQ(numbers(), (std::vector<qint64>{1, 2, 3, 4}));
}

TEST_F(LineNumbersTest, OnlyLineFeedAndCarriageReturnStartANumber) {
    view->setText(QStringLiteral(u"a\u2028b\u0085c\u2029d\ne"));
    EXPECT_EQ(numbers(), (std::vector<qint64>{1, 2}));
}

TEST_F(LineNumbersTest, AWrappedLineIsNumberedOnItsFirstRowOnly) {
    view->resize(260, 500);
    QString words;
    for (int i = 0; i < 40; ++i) words += "word ";
    view->setText("first\n" + words + "\nlast");
    QApplication::processEvents();  // the component wraps lines when it gets to paint them
    const std::vector<LineNumbers::Label> labels = view->lineNumbers().labels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[2].number, 3);
    const int rowHeight = static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    EXPECT_EQ(labels[1].top - labels[0].top, rowHeight);
    // Forty words in a view 260 pixels wide take at least three rows, and the next label moves
    // down by as much.
    EXPECT_GE(labels[2].top - labels[1].top, 3 * rowHeight);
}

TEST_F(LineNumbersTest, LabelsStartAtTheFirstVisibleLine) {
    QString text;
    for (int i = 0; i < 500; ++i) text += "line\n";
    view->setText(text);
    view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 200UL);
    EXPECT_EQ(numbers().front(), 201);
}

TEST_F(LineNumbersTest, NumberExtendsTheCacheAndAnEditTrimsIt) {
    view->setText("a\nb\nc\nd");
    LineNumbers& ruler = view->lineNumbers();
    EXPECT_EQ(ruler.number(6), 4);
    EXPECT_EQ(ruler.starts(), (std::vector<qint64>{0, 2, 4, 6}));
    EXPECT_EQ(ruler.number(3), 2);

    // The edit at 2 drops the cached start at 2 as well as those after it. The lines are now a,
    // new, b, c, d, so asking about offset 10 rebuilds the starts 2, 6, 8 and 10.
    view->replaceText({2, 0}, "new\n", {2, 0});
    EXPECT_EQ(ruler.starts(), (std::vector<qint64>{0}));
    EXPECT_EQ(ruler.number(10), 5);
    EXPECT_EQ(ruler.starts(), (std::vector<qint64>{0, 2, 6, 8, 10}));

    // Starts before 7 stay, since a change at 7 cannot move them.
    ruler.invalidate(7);
    EXPECT_EQ(ruler.starts(), (std::vector<qint64>{0, 2, 6}));
}

TEST_F(LineNumbersTest, TheEndOfAnUnterminatedLastLineBelongsToThatLine) {
    view->setText("ab\ncd");
    EXPECT_EQ(view->lineNumbers().number(5), 2);
}

// Every label, right-aligned four points from the ruler's edge, must start inside the ruler.
TEST_F(LineNumbersTest, LargeNumbersAndZoomedNumbersFitTheRuler) {
    const struct {
        int lines;
        double pointSize;
    } cases[] = {{100'000, SourceView::defaultPointSize}, {1'000, 40}};
    for (const auto& c : cases) {
        // One break fewer than the lines wanted, because the empty line after the last break has a
        // number too.
        view->setText(QString(c.lines - 1, u'\n'));
        view->setPointSize(c.pointSize);
        // One past the last line counted from 0; the component stops at the furthest it can
        // scroll, which brings the largest number into view.
        view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(c.lines));
        const LineNumbers& ruler = view->lineNumbers();
        const QFontMetrics label(view->sourceFont(LineNumbers::labelSize(c.pointSize)));
        const std::vector<LineNumbers::Label> labels = view->lineNumbers().labels();
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back().number, c.lines);
        for (const LineNumbers::Label& shown : labels)
            EXPECT_GE(ruler.width() - label.horizontalAdvance(QString::number(shown.number)) - 4, 0)
                << shown.number << " at " << c.pointSize;
        EXPECT_EQ(view->viewport()->geometry().left(), ruler.width());
    }
}

TEST_F(LineNumbersTest, TheRulerKeepsItsWidthUntilANumberNeedsMore) {
    view->setText("a\nb");
    EXPECT_EQ(view->lineNumbers().width(), LineNumbers::minimumThickness);
    // Two lines plus 99,999 breaks make 100,001 lines, so the largest number grows from one digit
    // to six.
    view->replaceText({0, 0}, QString(99'999, u'\n'), {0, 0});
    QApplication::processEvents();
    const int wide = view->lineNumbers().width();
    EXPECT_GT(wide, LineNumbers::minimumThickness);
    view->undo();
    QApplication::processEvents();
    EXPECT_EQ(view->lineNumbers().width(), LineNumbers::minimumThickness);
}

TEST_F(LineNumbersTest, LabelSizeFollowsThePointSizeWithAFloor) {
    EXPECT_EQ(LineNumbers::labelSize(12), 10);
    EXPECT_EQ(LineNumbers::labelSize(20), 17);
}

}  // namespace
