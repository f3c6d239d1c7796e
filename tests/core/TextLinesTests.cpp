#include <EditorCore/TextLines.h>
#include <gtest/gtest.h>

#include <random>

using namespace EditorCore;

namespace {

// The document's terminators spelled out once more, unit by unit, as the reference for the scanning code.
bool referenceTerminator(char16_t c) { return c == 0x0A || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029; }

TEST(TextLines, TerminatorsAreTheDocumentsSix) {
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        EXPECT_EQ(TextLines::isTerminator(static_cast<char16_t>(c)), referenceTerminator(static_cast<char16_t>(c)))
            << std::hex << static_cast<uint32_t>(c);
    }
}

// Random texts rich in terminators, VT and FF (which end no line) and long runs without any (which the
// scanner reads eight units at a time): every answer agrees with a walk over single units.
TEST(TextLines, AgreeWithAUnitByUnitWalk) {
    std::mt19937 random(2028);
    const Text rare = u"\n\r\u0085\u2028\u2029\v\f";
    const Text common = u"ab \t\u0084\u0086\u2027\u202A\u200D";
    for (int round = 0; round < 500; ++round) {
        Text text;
        const int length = std::uniform_int_distribution<int>(0, 80)(random);
        for (int i = 0; i < length; ++i)
            text.push_back(random() % 6 == 0 ? rare[random() % rare.size()] : common[random() % common.size()]);
        const auto size = static_cast<int64_t>(text.size());
        const auto crLfAt = [&](int64_t at) { return at + 1 < size && text[at] == u'\r' && text[at + 1] == u'\n'; };

        for (int64_t at = 0; at <= size; ++at) {
            const int64_t terminator = at < size && referenceTerminator(text[at]) ? (crLfAt(at) ? 2 : 1) : 0;
            ASSERT_EQ(TextLines::terminatorLength(text, at), terminator) << "round " << round << " at " << at;

            int64_t start = at;
            const bool insideCrLf = at > 0 && crLfAt(at - 1);
            if (insideCrLf) --start;
            while (start > 0 && !referenceTerminator(text[start - 1])) --start;
            ASSERT_EQ(TextLines::lineStart(text, at), start) << "round " << round << " at " << at;

            int64_t contentsEnd = at;
            while (contentsEnd < size && !referenceTerminator(text[contentsEnd])) ++contentsEnd;
            ASSERT_EQ(TextLines::contentsEnd(text, at), contentsEnd) << "round " << round << " at " << at;
            const int64_t end = contentsEnd + (contentsEnd < size ? (crLfAt(contentsEnd) ? 2 : 1) : 0);
            ASSERT_EQ(TextLines::lineEnd(text, at), end) << "round " << round << " at " << at;
        }
    }
}

}  // namespace
