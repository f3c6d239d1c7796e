#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Graphemes.h>
#include <EditorCore/TextLines.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace EditorCore {
namespace {

// The lines a person counts: the document's terminators, and page and line tabulations, which end a line on
// screen and on paper too.
constexpr bool isLineBreak(UChar32 c) {
    return c == u'\v' || c == u'\f' || (c < 0x10000 && TextLines::isTerminator(static_cast<char16_t>(c)));
}

}  // namespace

DocumentStatistics DocumentStatistics::of(TextView text) {
    DocumentStatistics statistics;
    const auto size = static_cast<int64_t>(text.size());
    bool inWord = false;
    for (int64_t i = 0; i < size;) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, size, c);  // a lone surrogate comes back as itself: a character, not space
        const bool space = u_isUWhiteSpace(c);
        statistics.words += !space && !inWord;
        inWord = !space;
        const bool crBeforeLf = c == u'\r' && i < size && text[static_cast<size_t>(i)] == u'\n';
        statistics.lines += isLineBreak(c) && !crBeforeLf;
    }
    statistics.characters = static_cast<int64_t>(Graphemes::count(text));
    return statistics;
}

}  // namespace EditorCore
