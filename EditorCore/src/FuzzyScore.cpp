#include "FuzzyScore.h"

#include <EditorCore/Graphemes.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "SingleUnits.h"

namespace EditorCore::FuzzyScore {
namespace {

constexpr int64_t exactScore = 10000;

// Letter and white-space flags of the units below U+0300, the hot range of file names and titles.
struct LowTable {
    enum : uint8_t { letter = 1, space = 2 };
    std::array<uint8_t, 0x300> flags{};
    LowTable() {
        for (UChar32 c = 0; c < 0x300; ++c)
            flags[static_cast<size_t>(c)] = static_cast<uint8_t>(
                (u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ? letter : 0) | (u_isUWhiteSpace(c) ? space : 0));
    }
};

const LowTable& lowTable() {
    static const LowTable table;
    return table;
}

[[gnu::noinline]] bool isLetterBeyondAscii(UChar32 c) {
    return c < 0x300 ? (lowTable().flags[static_cast<size_t>(c)] & LowTable::letter) != 0
                     : u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

[[gnu::noinline]] bool isSpaceBeyondAscii(UChar32 c) {
    return c < 0x300 ? (lowTable().flags[static_cast<size_t>(c)] & LowTable::space) != 0 : u_isUWhiteSpace(c);
}

// Letters of every script: the Alphabetic property, which also counts letter-like marks and numerals.
inline bool isLetter(UChar32 c) {
    return c < 0x80 ? static_cast<uint32_t>((c | 0x20) - 'a') < 26 : isLetterBeyondAscii(c);
}

inline bool isSpace(UChar32 c) { return c < 0x80 ? c == ' ' || (c >= 0x09 && c <= 0x0D) : isSpaceBeyondAscii(c); }

// The first `unit` in `text` at or after `from`, eight or four units at a time: the scan over every
// candidate of a search spends most of its time here.
size_t findUnit(TextView text, size_t from, char16_t unit) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; from + 8 <= text.size(); from += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        if (const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted))))
            return from + static_cast<size_t>(std::countr_zero(found)) / 2;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t lanes = 0x0001000100010001;
        for (; from + 4 <= text.size(); from += 4) {
            uint64_t units = 0;
            std::memcpy(&units, text.data() + from, sizeof units);
            const uint64_t x = units ^ (unit * lanes);
            // The lowest marked lane is always a true match; marks above it may be false.
            if (const uint64_t zero = (x - lanes) & ~x & (0x8000 * lanes))
                return from + static_cast<size_t>(std::countr_zero(zero)) / 16;
        }
    }
    for (; from < text.size(); ++from)
        if (text[from] == unit) return from;
    return TextView::npos;
}

// A text whose characters are single code units (see Graphemes::singleUnits).
struct UnitText {
    TextView text;
    size_t size() const { return text.size(); }
    bool letter(size_t i) const { return isLetter(text[i]); }
    bool space(size_t i) const { return isSpace(text[i]); }
    UnitText slice(size_t from, size_t to) const { return {text.substr(from, to - from)}; }
    size_t next(size_t from, const UnitText& other, size_t j) const {
        const size_t at = findUnit(text, from, other.text[j]);
        return at == TextView::npos ? size() : at;
    }
    size_t find(const UnitText& needle) const {
        if (needle.size() > size()) return TextView::npos;
        const size_t last = size() - needle.size();
        for (size_t at = findUnit(text, 0, needle.text.front()); at != TextView::npos && at <= last;
             at = findUnit(text, at + 1, needle.text.front()))
            if (text.substr(at, needle.size()) == needle.text) return at;
        return TextView::npos;
    }
};

// Any text, seen through its character boundaries.
struct ClusterText {
    TextView text;
    std::span<const int32_t> bounds;  // one more than the characters

    size_t size() const { return bounds.size() - 1; }
    TextView at(size_t i) const {
        return text.substr(static_cast<size_t>(bounds[i]), static_cast<size_t>(bounds[i + 1] - bounds[i]));
    }
    UChar32 first(size_t i) const {
        const TextView c = at(i);
        UChar32 result = 0;
        size_t offset = 0;
        U16_NEXT(c.data(), offset, c.size(), result);
        return result;
    }
    bool same(size_t i, const ClusterText& other, size_t j) const { return at(i) == other.at(j); }
    size_t next(size_t from, const ClusterText& other, size_t j) const {
        while (from < size() && !same(from, other, j)) ++from;
        return from;
    }
    bool letter(size_t i) const { return isLetter(first(i)); }
    bool space(size_t i) const { return isSpace(first(i)); }
    ClusterText slice(size_t from, size_t to) const { return {text, bounds.subspan(from, to - from + 1)}; }
    size_t find(const ClusterText& needle) const {
        if (needle.size() > size()) return TextView::npos;
        for (size_t start = 0; start + needle.size() <= size(); ++start) {
            size_t k = 0;
            while (k < needle.size() && same(start + k, needle, k)) ++k;
            if (k == needle.size()) return start;
        }
        return TextView::npos;
    }
};

// The fuzzy walk runs first: most candidates of a search fail it, and a token that is no subsequence
// cannot occur contiguously either.
template <class Chars>
std::optional<int64_t> tokenScore(const Chars& token, const Chars& candidate) {
    int64_t fuzzy = 0;
    size_t from = 0;
    for (size_t t = 0; t < token.size(); ++t) {
        const size_t k = candidate.next(from, token, t);
        if (k == candidate.size()) return std::nullopt;
        const size_t gap = k - from;
        fuzzy += gap == 0 ? 15 : -static_cast<int64_t>(std::min<size_t>(gap, 24));
        if (k == 0 || !candidate.letter(k - 1)) fuzzy += 20;
        from = k + 1;
    }
    if (const size_t at = candidate.find(token); at != TextView::npos) {
        const int64_t base = at == 0 ? 1000 : candidate.letter(at - 1) ? 600 : 750;
        return base - static_cast<int64_t>(std::min<size_t>(at, 150));
    }
    return std::min<int64_t>(fuzzy, 400);
}

template <class Chars>
std::optional<int64_t> tokensScore(const Chars& query, const Chars& candidate) {
    int64_t total = 0;
    size_t i = 0;
    while (i < query.size()) {
        while (i < query.size() && query.space(i)) ++i;
        const size_t start = i;
        while (i < query.size() && !query.space(i)) ++i;
        if (start == i) break;
        const std::optional<int64_t> s = tokenScore(query.slice(start, i), candidate);
        if (!s) return std::nullopt;
        total += *s;
    }
    return total;
}

[[gnu::noinline]] std::optional<int64_t> scoreByCharacters(TextView query, TextView candidate) {
    const std::vector<int32_t> queryBounds = Graphemes::boundaries(query);
    const std::vector<int32_t> candidateBounds = Graphemes::boundaries(candidate);
    return tokensScore(ClusterText{query, queryBounds}, ClusterText{candidate, candidateBounds});
}

}  // namespace

// One pass over a query, which is short: a general loop costs less here than the wide one of
// Graphemes::singleUnits.
Query::Query(TextView text) : text_(text), singleUnits_(true), oneToken_(true), asciiUnits_(0) {
    for (size_t i = 0; i < text.size();) {
        singleUnits_ &= text[i] < 0x300 && text[i] != u'\r';
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        const bool space = isSpace(c);
        oneToken_ &= !space;
        if (!space && c < 0x80) asciiUnits_ |= uint64_t{1} << (c & 63);
    }
}

uint64_t unitSet(TextView text) {
    uint64_t units = 0;
    for (const char16_t unit : text)
        if (unit < 0x80) units |= uint64_t{1} << (unit & 63);
    return units;
}

std::optional<int64_t> score(const Query& query, TextView candidate) {
    const TextView text = query.text();
    if (text.empty()) return 0;
    if (text == candidate) return exactScore;
    if (query.singleUnits()) {
        // Such a query matches by characters only where it matches unit by unit, so most candidates
        // are turned away before anyone looks at how they segment.
        const std::optional<int64_t> byUnits = query.oneToken() ? tokenScore(UnitText{text}, UnitText{candidate})
                                                                : tokensScore(UnitText{text}, UnitText{candidate});
        if (!byUnits || Graphemes::singleUnits(candidate)) return byUnits;
    }
    return scoreByCharacters(text, candidate);
}

}  // namespace EditorCore::FuzzyScore
