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

// The columns of the first line's row that hold any pixel of `colour` (within a small tolerance), or of anything
// but the paper when `colour` is the paper.
struct Columns {
    int first = -1;
    int last = -1;
    int count = 0;

    int span() const { return count == 0 ? 0 : last - first + 1; }
};

class RightToLeftTextTest : public SourceFixture, public ::testing::WithParamInterface<LinePair> {
protected:
    static constexpr QRgb selection = qRgb(0xFF, 0x00, 0xFF);

    void SetUp() override {
        SourceFixture::SetUp();
        // A colour no text or paper has, so that the highlight is told apart from both.
        view->setSelectionBackgroundColor(QColor(selection));
    }

    QImage drawn() {
        QApplication::processEvents();  // the component lays lines out when it gets to paint them
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static bool near(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
               std::abs(qBlue(a) - qBlue(b)) < 40;
    }

    Columns columns(const QImage& image, bool ink) const {
        const long top = send(*view, QsciScintillaBase::SCI_POINTYFROMPOSITION);
        const long height = send(*view, QsciScintillaBase::SCI_TEXTHEIGHT);
        const QRgb paper = view->paper().rgb();
        Columns found;
        for (int x = 0; x < image.width(); ++x) {
            bool hit = false;
            for (int y = static_cast<int>(top); y < top + height && y < image.height() && !hit; ++y) {
                const QRgb pixel = image.pixel(x, y);
                hit = ink ? !near(pixel, paper) && !near(pixel, selection) : near(pixel, selection);
            }
            if (!hit) continue;
            if (found.first < 0) found.first = x;
            found.last = x;
            ++found.count;
        }
        return found;
    }

    Columns ink(const QString& line) {
        view->setText(line);
        view->highlight();  // colours split a line where they change
        view->selectRanges({{line.size(), 0}});
        send(*view, QsciScintillaBase::SCI_SETCARETWIDTH);  // the caret is ink of its own
        return columns(drawn(), true);
    }

    Columns selectedAll(const QString& line) {
        view->setText(line);
        view->highlight();
        view->selectAll();
        return columns(drawn(), false);
    }
};

TEST_P(RightToLeftTextTest, IsDrawnAsWideAsTheSameLineInLatin) {
    const Columns rightToLeft = ink(QString::fromUtf8(GetParam().rightToLeft));
    const Columns latin = ink(QString::fromUtf8(GetParam().latin));
    ASSERT_GT(latin.span(), 40);
    // Hebrew and Arabic letters come from a proportional font beside the monospaced Latin ones.
    EXPECT_GT(rightToLeft.span(), latin.span() * 6 / 10);
    EXPECT_LT(rightToLeft.span(), latin.span() * 14 / 10);
    EXPECT_EQ(rightToLeft.first, latin.first);
    // No blank stretch where letters went missing.
    EXPECT_GT(rightToLeft.count, latin.count / 2);
}

TEST_P(RightToLeftTextTest, SelectAllHighlightsTheWholeLine) {
    const QString line = QString::fromUtf8(GetParam().rightToLeft);
    const Columns text = ink(line);
    const Columns selected = selectedAll(line);
    EXPECT_GT(selected.span(), selectedAll(QString::fromUtf8(GetParam().latin)).span() * 6 / 10);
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
