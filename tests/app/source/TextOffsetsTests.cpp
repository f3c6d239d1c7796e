/*
 * Checks the mapping between UTF-16 offsets, which the program uses, and UTF-8 byte positions,
 * which Scintilla uses. The expected position is worked out independently, by encoding the text
 * before an offset and counting its bytes. The mapping is tested on fresh texts, outside the
 * text's range, at line starts, and after edits made directly in the component.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "source/MultiCursorView.h"

namespace {

struct OffsetCase {
    const char* name;
    QString text;
};

class TextOffsetsTest : public ::testing::TestWithParam<OffsetCase> {};

// Every code point boundary maps to the UTF-8 length of the text before it, and back.
TEST_P(TextOffsetsTest, RoundTripsEveryBoundary) {
    MultiCursorView view;
    const QString text = GetParam().text;
    view.setText(text);
    const TextOffsets& offsets = view.offsets();
    EXPECT_EQ(offsets.length(), text.size());
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // An offset between the halves of a surrogate pair is no code point boundary and has no
        // byte position that maps back to it.
        if (i > 0 && i < text.size() && text.at(i).isLowSurrogate()) continue;
        const qint64 position = text.left(i).toUtf8().size();
        EXPECT_EQ(offsets.position(i), position) << "offset " << i;
        EXPECT_EQ(offsets.offset(position), i) << "position " << position;
    }
}

// The texts mix characters of one to four bytes with every kind of line end. In "a😀b" offset 3 is
// position 5, one byte for the letter and four for the emoji; U+2028 takes three bytes but a
// single unit.
INSTANTIATE_TEST_SUITE_P(Texts, TextOffsetsTest,
                         ::testing::Values(OffsetCase{"SurrogatePair", QStringLiteral(u"a😀b\n😀😀")},
                                           OffsetCase{"CombiningSequence", QStringLiteral(u"e\u0301x\ne\u0301")},
                                           OffsetCase{"CrLf", QStringLiteral(u"ab\r\ncd\r\n")},
                                           OffsetCase{"LoneCr", QStringLiteral(u"ab\rcé\rd")},
                                           OffsetCase{"LineSeparator", QStringLiteral(u"a\u2028b😀\u2028c")},
                                           OffsetCase{"NextLine", QStringLiteral(u"a\u0085é\u0085")},
                                           OffsetCase{"Mixed", QStringLiteral(u"# 한국어\r\n😀 x\r\u2028\n\u0085end")},
                                           OffsetCase{"Empty", QString()}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

TEST(TextOffsets, ClampsOutsideTheTextAndRoundsUpInsideASurrogatePair) {
    MultiCursorView view;
    view.setText(QStringLiteral(u"a😀b"));
    const TextOffsets& offsets = view.offsets();
    EXPECT_EQ(offsets.position(-3), 0);
    EXPECT_EQ(offsets.position(2), 5);  // between the halves of 😀: after it
    EXPECT_EQ(offsets.position(3), 5);
    // The text is 1 + 4 + 1 = 6 bytes long, and offsets past its end give that length.
    EXPECT_EQ(offsets.position(99), 6);
}

TEST(TextOffsets, LinesBreakAtLineFeedAndCarriageReturnOnly) {
    MultiCursorView view;
    view.setText(QStringLiteral(u"a\r\nb\rc\u2028😀\ne"));
    const TextOffsets& offsets = view.offsets();
    EXPECT_EQ(offsets.lineCount(), 4);
    EXPECT_EQ(offsets.lineStart(0), 0);
    EXPECT_EQ(offsets.lineStart(1), 3);
    EXPECT_EQ(offsets.lineStart(2), 5);
    EXPECT_EQ(offsets.lineStart(3), 10);
    EXPECT_EQ(offsets.lineStart(4), 11);
}

}  // namespace

// The component's UTF-16 index goes wrong when an edit puts something between a CR and its LF, or takes away
// what stood between them; the view has it rebuilt then.
TEST(TextOffsets, EditsThatSplitOrJoinACrLfPairKeepTheIndex) {
    // Positions are in bytes, with the emoji taking the first four. In the first two cases byte 7
    // is the LF right after the second CR, so the insertion splits that pair. In the third, byte 6
    // is the X whose removal brings CR and LF together.
    const struct {
        const char* text;
        long position;
        const char* inserted;  // nullptr: one byte is deleted at `position`
    } cases[] = {{"😀a\r\r\n\nb", 7, "😀"}, {"😀a\r\r\n\nb", 7, "x\ny"}, {"😀a\rX\nb\r\nc", 6, nullptr}};
    for (const auto& edit : cases) {
        MultiCursorView view;
        view.setText(QString::fromUtf8(edit.text));
        if (edit.inserted)
            view.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(edit.position),
                               edit.inserted);
        else
            view.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(edit.position), 1L);
        // Gives work the view has queued for the event loop a chance to run before the index is
        // read.
        QCoreApplication::processEvents();
        // The text is read back after the edit, so every boundary is compared with what the
        // document now holds, also those far from the edit.
        const QString text = view.text();
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i > 0 && i < text.size() && text.at(i).isLowSurrogate()) continue;
            const qint64 position = text.left(i).toUtf8().size();
            EXPECT_EQ(view.offsets().offset(position), i) << edit.text << " position " << position;
            EXPECT_EQ(view.offsets().position(i), position) << edit.text << " offset " << i;
        }
    }
}
