#include <EditorCore/DocumentStatistics.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "Graphemes.h"

namespace EditorCore {
namespace {

constexpr bool isLineBreak(UChar32 c) { return (c >= u'\n' && c <= u'\r') || c == 0x85 || c == 0x2028 || c == 0x2029; }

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
