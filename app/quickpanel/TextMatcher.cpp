/*
 * Matches a query against text one folded code point at a time, and rules out raw UTF-8 bytes with
 * a cheaper search. The constructor derives everything once: the folded query, the byte needle
 * with its filter, and the units a match can start with. The const methods afterwards only read
 * that state. mayMatch can let through bytes that hold no match, so a true answer still needs find
 * on the decoded text.
 */
#include "quickpanel/TextMatcher.h"

#include <EditorCore/TextLines.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// These two characters lie outside ASCII but fold to ASCII letters, so a byte search for the
// letters alone would miss them.
constexpr char32_t kelvinSign = 0x212A;
constexpr char32_t longS = 0x017F;
constexpr std::string_view kelvinBytes = "\xE2\x84\xAA";
constexpr std::string_view longSBytes = "\xC5\xBF";

bool isLineBreak(char32_t c) { return c <= 0xFFFF && EditorCore::TextLines::isTerminator(char16_t(c)); }

char32_t fold(char32_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 0x20 : c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// A character that only itself matches: it has no case, and no other character folds to it.
bool matchesOnlyItself(char32_t c) {
    // Folding alone is not enough: é folds to itself, yet É matches it too, so cased characters
    // are ruled out.
    return !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED) && fold(c) == c;
}

// Bytes from 0x80 up map to themselves, so a byte of a multi-byte character never equals an ASCII
// needle byte.
constexpr std::array<unsigned char, 256> lowerTable = [] {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i) table[size_t(i)] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 0x20 : i);
    return table;
}();

// How often a byte occurs in prose, roughly: the rarest byte of the query is the one looked for first.
int commonness(unsigned char byte) {
    // A letter scores its position plus one, so z is 1, k is 5 and e is 26. Digits and other bytes
    // not listed score 0 and count as the rarest.
    static constexpr std::string_view letters = "zqxjkvbpygfwmucldrhsnioate";  // rare to common
    if (byte == ' ') return 100;
    const size_t at = letters.find(static_cast<char>(byte));
    return at == std::string_view::npos ? 0 : int(at) + 1;
}

// Only the text side goes through the table, so `needle` must already be in lower case, and `at`
// must have needle.size() readable bytes.
bool equalsFolded(const unsigned char* at, std::string_view needle) {
    for (size_t i = 0; i < needle.size(); ++i)
        if (lowerTable[at[i]] != static_cast<unsigned char>(needle[i])) return false;
    return true;
}

// Whether the lower-case ASCII `needle` occurs in `bytes` with ASCII letters compared regardless of case.
bool containsAsciiFolded(std::string_view bytes, std::string_view needle) {
    // A longer needle has to leave here, or the unsigned subtraction for `last` would wrap around.
    if (needle.size() > bytes.size()) return false;
    size_t anchor = 0;
    // Ties keep the earlier byte. For "the key" the k wins with 5, against 9 for y and 19 for h,
    // so the anchor is 4.
    for (size_t i = 1; i < needle.size(); ++i)
        if (commonness(static_cast<unsigned char>(needle[i])) < commonness(static_cast<unsigned char>(needle[anchor])))
            anchor = i;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t last = bytes.size() - needle.size();  // the last place a match can start
    const auto wanted = static_cast<unsigned char>(needle[anchor]);
    const bool letter = wanted >= 'a' && wanted <= 'z';
    size_t start = 0;  // the next place a match may start
#if defined(__SSE2__)
    const __m128i target = _mm_set1_epi8(static_cast<char>(wanted));
    // Setting bit 0x20 turns K into k, so one comparison finds both cases. For a wanted byte that
    // is no letter the bit stays off, or a different byte could pass for it.
    const __m128i caseBit = _mm_set1_epi8(letter ? 0x20 : 0);
    // A block tests sixteen starts at once, and all of them must be at most `last`, which also
    // keeps the load inside `bytes`. With 40 bytes and a needle of 5, `last` is 35: blocks run at
    // 0 and 16, and the loop below takes 32 to 35.
    for (; start + 16 <= last + 1; start += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start + anchor));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(block, caseBit), target)));
        while (mask != 0) {
            const size_t at = start + size_t(__builtin_ctz(mask));
            if (equalsFolded(data + at, needle)) return true;
            // Clears the lowest set bit, which moves on to the next candidate in the block.
            mask &= mask - 1;
        }
    }
#endif
    for (; start <= last; ++start) {
        const unsigned char byte = data[start + anchor];
        if ((letter ? (byte | 0x20) : byte) == wanted && equalsFolded(data + start, needle)) return true;
    }
    return false;
}

bool contains(std::string_view bytes, std::string_view needle) {
    return memmem(bytes.data(), bytes.size(), needle.data(), needle.size()) != nullptr;
}

void appendUtf8(std::string& out, char32_t c) {
    std::array<uint8_t, 4> bytes{};
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(bytes.data(), length, 4, static_cast<UChar32>(c), error);
    if (!error) out.append(reinterpret_cast<const char*>(bytes.data()), size_t(length));
}

}  // namespace

TextMatcher::TextMatcher(std::u16string_view query) {
    std::u32string characters;
    for (size_t i = 0; i < query.size();) {
        UChar32 c = 0;
        U16_NEXT(query.data(), i, query.size(), c);
        characters += static_cast<char32_t>(c);
        folded_ += fold(static_cast<char32_t>(c));
        matchesNoLine_ = matchesNoLine_ || isLineBreak(static_cast<char32_t>(c));
    }
    if (folded_.empty()) return;

    // The characters as given decide, not the folded ones: a query of just the Kelvin sign folds
    // to k but takes the other branch.
    if (std::all_of(characters.begin(), characters.end(), [](char32_t c) { return c < 0x80; })) {
        filter_ = Filter::asciiFolded;
        for (const char32_t c : folded_) needle_ += static_cast<char>(c);
        foldsFromKelvin_ = needle_.find('k') != std::string::npos;
        foldsFromLongS_ = needle_.find('s') != std::string::npos;
    } else {
        // The longest run of characters that only match themselves: every match holds their exact bytes.
        size_t best = 0;
        size_t bestLength = 0;
        for (size_t i = 0; i < characters.size();) {
            size_t end = i;
            while (end < characters.size() && matchesOnlyItself(characters[end])) ++end;
            if (end - i > bestLength) {
                best = i;
                bestLength = end - i;
            }
            // The character at `end` is known to break a run, so the search resumes after it.
            i = end + 1;
        }
        // For "né 12" the run is " 12". A query such as "é" has no run, so the filter stays none
        // and mayMatch cannot rule anything out.
        if (bestLength > 0) {
            filter_ = Filter::exactBytes;
            for (size_t i = best; i < best + bestLength; ++i) appendUtf8(needle_, characters[i]);
        }
    }

    // For k the units are k, K and the Kelvin sign. When the first character is outside ASCII the
    // string stays empty, which tells find to try every whole character.
    const char32_t first = folded_.front();
    if (first < 0x80) {
        firstUnits_ += static_cast<char16_t>(first);
        if (first >= u'a' && first <= u'z') firstUnits_ += static_cast<char16_t>(first - 0x20);
        if (first == u'k') firstUnits_ += static_cast<char16_t>(kelvinSign);
        if (first == u's') firstUnits_ += static_cast<char16_t>(longS);
    }
}

bool TextMatcher::isFirstUnit(char16_t unit) const { return firstUnits_.find(unit) != std::u16string::npos; }

// Compares decoded characters, not units, since a character and its folded form may differ in
// UTF-16 length. Text that ends before the query does is no match.
bool TextMatcher::matchesAt(std::u16string_view text, int64_t at) const {
    auto i = static_cast<size_t>(at);
    for (const char32_t wanted : folded_) {
        if (i >= text.size()) return false;
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        if (fold(static_cast<char32_t>(c)) != wanted) return false;
    }
    return true;
}

std::optional<int64_t> TextMatcher::find(std::u16string_view text, int64_t from) const {
    // An empty query matches right where the search starts, even at the very end of the text.
    if (folded_.empty()) return from <= int64_t(text.size()) ? std::optional<int64_t>(from) : std::nullopt;
    const auto size = int64_t(text.size());
    for (int64_t at = from; at < size; ++at) {
        const char16_t unit = text[size_t(at)];
        if (!firstUnits_.empty()) {
            if (!isFirstUnit(unit)) continue;
        } else if (U16_IS_TRAIL(unit) && at > 0 && U16_IS_LEAD(text[size_t(at - 1)])) {
            continue;  // a match starts on a whole character
        }
        if (matchesAt(text, at)) return at;
    }
    return std::nullopt;
}

bool TextMatcher::mayMatch(std::string_view bytes) const {
    if (matchesNoLine_) return false;
    switch (filter_) {
        case Filter::asciiFolded:
            // When the query holds k or s, a single Kelvin sign or long s anywhere is enough for
            // true, since the ASCII comparison cannot see a match spelled with one.
            return containsAsciiFolded(bytes, needle_) || (foldsFromKelvin_ && contains(bytes, kelvinBytes)) ||
                   (foldsFromLongS_ && contains(bytes, longSBytes));
        case Filter::exactBytes:
            return contains(bytes, needle_);
        case Filter::none:
            return true;
    }
    return true;
}
