/*
 * Checks that Markdown files are decoded from UTF-8 and encoded again without losing a byte, and
 * that input which is not acceptable text is refused. Both ways of decoding are covered: the
 * MarkdownFile constructor, which owns its text, and decodeMarkdownFile, which writes into storage
 * given by the caller. Fixed examples come first, then a table of refused inputs, then random
 * bytes judged by ICU. The helpers build valid UTF-8 and place it in the back half of the storage,
 * where source and result share memory.
 */
#include <EditorCore/MarkdownFile.h>
#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <stdexcept>
#include <vector>

using namespace EditorCore;

namespace {

using namespace std::string_literals;

// ICU's strict converter as an independent judge of what is well-formed UTF-8.
std::optional<Text> icuDecoded(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // With no buffer this call just measures. For non-empty output ICU reports that as
    // U_BUFFER_OVERFLOW_ERROR, which is therefore the expected outcome here and not a failure;
    // ill-formed input gives a different error.
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    Text text(static_cast<size_t>(length), u'\0');
    // ICU functions return at once when they are handed a failure status, so the overflow from the
    // measuring call must be cleared first.
    status = U_ZERO_ERROR;
    // The buffer has no room for a terminating NUL. ICU reports that as a warning, which U_FAILURE
    // does not count.
    u_strFromUTF8(text.data(), length, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return text;
}

// Does no checking, so the caller must pass a code point that is valid in UTF-8, neither a
// surrogate nor above U+10FFFF.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For é, U+00E9, the top bits are 3 and the low six 0x29, which gives C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Copies `bytes` into the back half of `storage` (room for one unit a byte), as a file is read there.
std::string_view inBackHalf(const std::string& bytes, std::vector<char16_t>& storage) {
    // Storage of n units is 2n bytes, so the source fills bytes n to 2n. No UTF-8 sequence yields
    // more units than it has bytes, so after i bytes at most 2i bytes of result exist, which never
    // passes the read position n + i. The returned view points into storage and lasts only as long
    // as its buffer does.
    char* back = reinterpret_cast<char*>(storage.data()) + bytes.size();
    bytes.copy(back, bytes.size());
    return {back, bytes.size()};
}

}  // namespace

TEST(MarkdownFile, ZeroBytesAreAnEmptyDocument) {
    const MarkdownFile file(""s);
    EXPECT_EQ(file.text, u"");
    EXPECT_FALSE(file.bom);
    EXPECT_EQ(file.encode(u""), "");
    EXPECT_FALSE(MarkdownFile().bom);
}

// The mark is taken out of the text and remembered in bom. Encoding puts it back in front of
// whatever text is passed, even an empty one.
TEST(MarkdownFile, AByteOrderMarkAloneIsKeptForSaving) {
    const MarkdownFile file("\xEF\xBB\xBF"s);
    EXPECT_EQ(file.text, u"");
    EXPECT_TRUE(file.bom);
    EXPECT_EQ(file.encode(u""), "\xEF\xBB\xBF");
    // The expected literal is split because a hex escape takes as many hex digits as follow, and
    // the letter a is one.
    EXPECT_EQ(file.encode(u"a"),
              "\xEF\xBB\xBF"
              "a");
}

TEST(MarkdownFile, AByteOrderMarkLaterInTheDataIsText) {
    const MarkdownFile file("a\xEF\xBB\xBF"s);
    EXPECT_FALSE(file.bom);
    EXPECT_EQ(file.text, u"a\uFEFF");
    // Just one mark is removed, so the second stays in the text as U+FEFF.
    const MarkdownFile twice("\xEF\xBB\xBF\xEF\xBB\xBF"s);
    EXPECT_TRUE(twice.bom);
    EXPECT_EQ(twice.text, u"\uFEFF");
}

// Line endings are not normalised on reading; CR LF, LF and CR stay in the text as they are, which
// is what lets encode reproduce the bytes.
TEST(MarkdownFile, MixedLineEndingsAreWrittenBackByteForByte) {
    const std::string bytes = "# Title\r\nline one\nline two\rlast\n\n";
    const MarkdownFile file(bytes);
    EXPECT_EQ(file.text, u"# Title\r\nline one\nline two\rlast\n\n");
    EXPECT_EQ(file.encode(file.text), bytes);
}

TEST(MarkdownFile, DecodesEverySequenceLength) {
    // Long enough that the word-at-a-time path and the byte path both run.
    const std::string bytes =
        "plain ascii text, then \xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBF end";
    const MarkdownFile file(bytes);
    // U+10FFFF is the last code point and takes two units, while U+FFFF is the last one that fits
    // in a single unit. It is a noncharacter, yet still valid UTF-8, so it must be accepted.
    EXPECT_EQ(file.text, u"plain ascii text, then é ✓ \U0001F600 \U0010FFFF \uFFFF end");
    EXPECT_EQ(file.encode(file.text), bytes);
}

// A surrogate without its partner has no form in UTF-8, so each is written as U+FFFD, the bytes EF
// BF BD.
TEST(MarkdownFile, WritesALoneSurrogateAsAReplacementCharacter) {
    const MarkdownFile file;
    EXPECT_EQ(file.encode(u"a\xD83D"
                          u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(file.encode(u"\xDE00"), "\xEF\xBF\xBD");
    // Low before high is no pair, so this gives two replacements; in the order D83D DE00 the same
    // units would be U+1F600.
    EXPECT_EQ(file.encode(u"x\xDE00\xD83D"), "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The bytes are a std::string built with the s suffix because many cases contain NUL, at which a
// plain C string would end: "abc\0defghijk" would shrink to the valid "abc". The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct RejectedBytes {
    const char* name;
    std::string bytes;
};

class MarkdownFileRejects : public testing::TestWithParam<RejectedBytes> {};

TEST_P(MarkdownFileRejects, WithInapplicableEncoding) {
    EXPECT_THROW(MarkdownFile{GetParam().bytes}, InapplicableEncoding);
    // One unit for each byte, so that a refusal cannot be the std::length_error for storage that
    // is too small.
    std::vector<char16_t> storage(GetParam().bytes.size());
    EXPECT_THROW(decodeMarkdownFile(GetParam().bytes, storage), InapplicableEncoding);
}

// NUL is well-formed UTF-8 but is refused all the same, which also catches UTF-16 without a mark.
// The overlong cases spell a code point with more bytes than it needs, as C0 80 does for U+0000.
// ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000, one past the last
// code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownFileRejects,
    testing::Values(RejectedBytes{"nulAlone", "\0"s}, RejectedBytes{"nulInsideAWordOfAscii", "abc\0defghijk"s},
                    RejectedBytes{"nulAfterTheByteOrderMark", "\xEF\xBB\xBF\0"s},
                    RejectedBytes{"nulAfterValidMultiByteText", "\xC3\xA9\0"s},
                    RejectedBytes{"utf16LittleEndianWithMark",
                                  "\xFF\xFE"
                                  "a\0b\0"s},
                    RejectedBytes{"utf16BigEndianWithMark", "\xFE\xFF\0a\0b"s},
                    RejectedBytes{"utf16WithoutMark", "#\0 \0T\0i\0t\0l\0e\0"s},
                    RejectedBytes{"overlongTwoBytes", "\xC0\x80"s}, RejectedBytes{"overlongC1", "\xC1\xBF"s},
                    RejectedBytes{"overlongThreeBytes", "\xE0\x9F\xBF"s},
                    RejectedBytes{"overlongFourBytes", "\xF0\x8F\xBF\xBF"s},
                    RejectedBytes{"encodedHighSurrogate", "\xED\xA0\x80"s},
                    RejectedBytes{"encodedLowSurrogate", "\xED\xBF\xBF"s},
                    RejectedBytes{"aboveTheLastCodePoint", "\xF4\x90\x80\x80"s},
                    RejectedBytes{"leadByteF5", "\xF5\x80\x80\x80"s}, RejectedBytes{"byteFF", "\xFF"s},
                    RejectedBytes{"strayContinuation", "abc\x80"s}, RejectedBytes{"truncatedAtTheEnd", "abc\xE2\x9C"s},
                    RejectedBytes{"truncatedBeforeAscii",
                                  "\xF0\x9F\x98"
                                  "abcdefgh"s},
                    RejectedBytes{"latin1", "caf\xE9"s}),
    [](const auto& info) { return std::string(info.param.name); });

// Every accepted input is written back unchanged, and acceptance agrees with ICU's strict converter.
TEST(MarkdownFile, RoundTripsEveryAcceptedInput) {
    std::mt19937 random(1217);
    const std::vector<char32_t> samples = {U'a',      U' ', U'\n',     U'\r',     U'#',          U'é',
                                           U'\u0085', U'✓', U'\uFEFF', U'\uFFFF', U'\U0001F600', U'\U0010FFFF'};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        if (random() % 4 == 0) bytes = "\xEF\xBB\xBF";
        const int count = std::uniform_int_distribution<int>(0, 30)(random);
        for (int i = 0; i < count; ++i) appendUtf8(samples[random() % samples.size()], bytes);
        // Damage about half the inputs with a random byte somewhere.
        if (!bytes.empty() && random() % 2 == 0) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);

        // ICU keeps a leading mark as U+FEFF, while MarkdownFile removes it, so it is cut off
        // before the texts are compared. A mark can also come from the samples, hence the test on
        // the bytes themselves.
        const std::optional<Text> judged = icuDecoded(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
        // Validity is judged from the final bytes, since a damaged input may happen to be valid
        // still. ICU accepts NUL, so that rule has to be added by hand.
        const bool valid = judged && bytes.find('\0') == std::string::npos;
        try {
            const MarkdownFile file(bytes);
            EXPECT_TRUE(valid) << "round " << round;
            // A failed EXPECT does not end the test, so judged must be checked before it is read.
            if (judged) {
                EXPECT_EQ(file.text, *judged) << "round " << round;
            }
            EXPECT_EQ(file.encode(file.text), bytes) << "round " << round;
        } catch (const InapplicableEncoding&) {
            EXPECT_FALSE(valid) << "round " << round;
        }
        // Decoding in place, from the back half of storage of exactly the promised size, agrees.
        std::vector<char16_t> storage(bytes.size());
        try {
            const DecodedMarkdownFile decoded = decodeMarkdownFile(inBackHalf(bytes, storage), storage);
            EXPECT_TRUE(valid) << "round " << round;
            EXPECT_EQ(decoded.bom, bytes.starts_with("\xEF\xBB\xBF")) << "round " << round;
            if (judged) {
                // Just the first decoded.length units are the result; behind them the storage may
                // still hold source bytes.
                EXPECT_EQ(TextView(storage.data(), decoded.length), *judged) << "round " << round;
            }
        } catch (const InapplicableEncoding&) {
            EXPECT_FALSE(valid) << "round " << round;
        }
    }
}

// Long runs of ASCII cut short by every other kind of sequence, at every offset into a block.
TEST(MarkdownFile, DecodesInPlaceWhateverFollowsARunOfAscii) {
    for (const std::string& tail : {"\xC3\xA9"s, "\xE2\x9C\x93"s, "\xF0\x9F\x98\x80"s, "\xEF\xBB\xBF"s}) {
        for (size_t run = 0; run < 40; ++run) {
            std::string bytes;
            // Repeating the group moves the later runs to other offsets: with run 5 and a two-byte
            // tail they start at 0, 7 and 14. With run 0 the byte order mark comes first and is
            // taken as the file's mark.
            for (int repeat = 0; repeat < 3; ++repeat) bytes += std::string(run, 'a') + tail;
            const MarkdownFile file(bytes);
            std::vector<char16_t> storage(bytes.size());
            const DecodedMarkdownFile decoded = decodeMarkdownFile(inBackHalf(bytes, storage), storage);
            EXPECT_EQ(TextView(storage.data(), decoded.length), file.text) << "run " << run;
        }
    }
}

TEST(MarkdownFile, DecodingIntoTooLittleStorageWritesNothing) {
    // Three units are one too few for the four bytes of "abcd". The fill value shows whether
    // anything was written before the exception.
    std::vector<char16_t> storage(3, u'x');
    EXPECT_THROW(decodeMarkdownFile("abcd", storage), std::length_error);
    EXPECT_EQ(TextView(storage.data(), storage.size()), u"xxx");
    // The promise is one unit per byte, a byte order mark included, whatever the text turns out to need.
    EXPECT_THROW(decodeMarkdownFile("\xEF\xBB\xBF"
                                    "a",
                                    std::span(storage)),
                 std::length_error);
    // Three bytes fit exactly into three units, and the mark itself does not count towards the
    // length.
    const DecodedMarkdownFile decoded = decodeMarkdownFile("\xEF\xBB\xBF", storage);
    EXPECT_TRUE(decoded.bom);
    EXPECT_EQ(decoded.length, 0u);
}
