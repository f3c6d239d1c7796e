#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Finds a query in text regardless of case (simple Unicode case folding of each character, no other folding),
// and tells from a file's raw UTF-8 bytes, much faster than decoding them, whether any line of it can match.
class TextMatcher {
public:
    explicit TextMatcher(std::u16string_view query);

    // The UTF-16 offset of the first occurrence at or after `from`; none when there is none.
    std::optional<int64_t> find(std::u16string_view text, int64_t from = 0) const;
    // False only when no line of the UTF-8 `bytes` can hold a match.
    bool mayMatch(std::string_view bytes) const;
    // The query holds a line break, so no line can hold it.
    bool matchesNoLine() const { return matchesNoLine_; }

private:
    bool matchesAt(std::u16string_view text, int64_t at) const;
    bool isFirstUnit(char16_t unit) const;

    std::u32string folded_;
    // How the bytes are filtered: the whole query compared in ASCII regardless of case, or exact bytes that every
    // match must contain, or nothing that can be told from bytes.
    enum class Filter { asciiFolded, exactBytes, none } filter_ = Filter::none;
    std::string needle_;
    // Bytes other than the ASCII letters that fold to one of the query's letters: the Kelvin sign to k, the long
    // s to s.
    bool foldsFromKelvin_ = false;
    bool foldsFromLongS_ = false;
    bool matchesNoLine_ = false;
    // When the query starts with an ASCII character, the only units a match can start with.
    std::u16string firstUnits_;
};
