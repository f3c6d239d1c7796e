#include <gtest/gtest.h>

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
        if (i > 0 && i < text.size() && text.at(i).isLowSurrogate()) continue;
        const qint64 position = text.left(i).toUtf8().size();
        EXPECT_EQ(offsets.position(i), position) << "offset " << i;
        EXPECT_EQ(offsets.offset(position), i) << "position " << position;
    }
}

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
    EXPECT_EQ(offsets.position(99), 6);
}

}  // namespace
