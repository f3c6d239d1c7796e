#include <QImage>

#include "SourceFixture.h"

namespace {

long send(SourceView& view, unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return view.SendScintilla(message, wParam, lParam);
}

// A right-to-left line beside a Latin line of the same length and shape: drawn, the two should cover about the same
// width.
struct LinePair {
    const char* name;
    const char* rightToLeft;
    const char* latin;
};

void PrintTo(const LinePair& pair, std::ostream* out) { *out << pair.name; }

// The columns of the first line's row that hold what was looked for.
struct Columns {
    int first = -1;
    int last = -1;
    int count = 0;

    int span() const { return count == 0 ? 0 : last - first + 1; }
};

// The source view drawn offscreen with one line, looked at column by column along that line's row.
class RightToLeftTextTest : public SourceFixture, public ::testing::WithParamInterface<LinePair> {
protected:
    enum class Look { ink, highlight };

    static constexpr QRgb highlight = qRgb(0xFF, 0x00, 0xFF);

    void SetUp() override {
        SourceFixture::SetUp();
        // A colour no text or paper has, so that the highlight is told apart from both.
        view->setSelectionBackgroundColor(QColor(highlight));
        send(*view, QsciScintillaBase::SCI_SETCARETWIDTH);  // the caret would be ink of its own
    }

    // The line coloured as the editor colours it (colours split a line where they change), selected or not.
    QImage drawn(const QString& line, bool selected) {
        view->setText(line);
        view->highlight();
        if (selected) view->selectAll();
        QApplication::processEvents();  // the component lays lines out when it gets to paint them
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static bool near(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
               std::abs(qBlue(a) - qBlue(b)) < 40;
    }

    // Ink is any pixel that is neither paper nor highlight.
    bool holds(const QImage& image, int x, Look look) const {
        const int top = static_cast<int>(send(*view, QsciScintillaBase::SCI_POINTYFROMPOSITION));
        const int height = static_cast<int>(send(*view, QsciScintillaBase::SCI_TEXTHEIGHT));
        const QRgb paper = view->paper().rgb();
        for (int y = top; y < top + height && y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (look == Look::highlight ? near(pixel, highlight) : !near(pixel, paper) && !near(pixel, highlight))
                return true;
        }
        return false;
    }

    Columns columns(const QImage& image, Look look) const {
        Columns found;
        for (int x = 0; x < image.width(); ++x) {
            if (!holds(image, x, look)) continue;
            if (found.first < 0) found.first = x;
            found.last = x;
            ++found.count;
        }
        return found;
    }

    Columns ink(const QString& line) { return columns(drawn(line, false), Look::ink); }
    Columns highlighted(const QString& line) { return columns(drawn(line, true), Look::highlight); }

    // The blank columns between the line's first mark of ink and the next.
    int blankAfterFirstMark(const QString& line) {
        const QImage image = drawn(line, false);
        const Columns text = columns(image, Look::ink);
        int x = text.first;
        while (x <= text.last && holds(image, x, Look::ink)) ++x;
        const int blankStart = x;
        while (x <= text.last && !holds(image, x, Look::ink)) ++x;
        return x - blankStart;
    }
};

TEST_P(RightToLeftTextTest, IsDrawnAsWideAsTheSameLineInLatin) {
    const Columns rightToLeft = ink(QString::fromUtf8(GetParam().rightToLeft));
    const Columns latin = ink(QString::fromUtf8(GetParam().latin));
    ASSERT_GT(latin.span(), 40);
    // Hebrew letters come from a proportional font beside the monospaced Latin ones.
    EXPECT_GT(rightToLeft.span(), latin.span() * 6 / 10);
    EXPECT_LT(rightToLeft.span(), latin.span() * 14 / 10);
    EXPECT_NEAR(rightToLeft.first, latin.first, 3);
    // No blank stretch where letters went missing.
    EXPECT_GT(rightToLeft.count, latin.count / 2);
}

TEST_P(RightToLeftTextTest, SelectAllHighlightsTheWholeLine) {
    const QString line = QString::fromUtf8(GetParam().rightToLeft);
    const Columns text = ink(line);
    const Columns selected = highlighted(line);
    EXPECT_GT(selected.span(), highlighted(QString::fromUtf8(GetParam().latin)).span() * 6 / 10);
    EXPECT_LE(selected.first, text.first + 2);
    EXPECT_GE(selected.last, text.last - 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, RightToLeftTextTest,
                         ::testing::Values(LinePair{"HebrewLine", "שלום עולם וכל יושביו", "shlm olam kl ioshbi"},
                                           LinePair{"ArabicHeading", "# مرحبا بالعالم", "# mrhba bilalam"},
                                           LinePair{"MixedWithNumbersAndBold", "123 مرحبا 456 **عربي**",
                                                    "123 mrhba 456 **arbi**"},
                                           LinePair{"HebrewListItem", "- עברית item", "- ivrit item"}),
                         [](const ::testing::TestParamInfo<LinePair>& info) { return info.param.name; });

// The list marker has a colour of its own, so it is drawn apart from the Hebrew word after it: the space between them
// stays blank, as it does before a Latin word.
TEST_F(RightToLeftTextTest, AMarkerDrawnApartKeepsTheSpaceAfterIt) {
    const int latin = blankAfterFirstMark("- ivrit item");
    ASSERT_GT(latin, 5);
    EXPECT_GE(blankAfterFirstMark(QString::fromUtf8("- עברית item")), latin * 2 / 3);
}

// The component places carets and selections by the measured positions of the characters, which must run left to
// right in the order of the text for a selection to have any width.
using RightToLeftCaretTest = SourceFixture;

TEST_F(RightToLeftCaretTest, PositionsAlongAMixedLineNeverGoBack) {
    const QString line = QString::fromUtf8("abc שלום עולם 12 مرحبا xyz");
    view->setText(line);
    long previous = send(*view, QsciScintillaBase::SCI_POINTXFROMPOSITION);
    const long start = previous;
    for (qint64 offset = 1; offset <= line.size(); ++offset) {
        const long x = send(*view, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, view->offsets().position(offset));
        EXPECT_GE(x, previous) << offset;
        previous = x;
    }
    EXPECT_GT(previous - start, line.size() * 4);
}

}  // namespace
