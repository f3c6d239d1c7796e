#include <EditorCore/MarkdownFile.h>

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace EditorCore {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Most of a Markdown file is ASCII. These two helpers convert a whole block of it at once and report how
// many leading units of the block were plain ASCII; the byte-wise code only sees what is left.
#if defined(__SSE2__)
constexpr size_t block = 16;

// Widens the leading non-zero ASCII bytes of the block at `in` into `out` and counts them. Nothing is
// written past them, so that decoding never writes more units than it has read bytes (which lets it run
// in place).
size_t widenAscii(const unsigned char* in, char16_t* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i zero = _mm_setzero_si128();
    const auto stops = static_cast<unsigned>(_mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    const size_t ascii = stops == 0 ? block : static_cast<size_t>(__builtin_ctz(stops));
    if (ascii == block) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    } else if (ascii > 0) {
        char16_t wide[block];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 8), _mm_unpackhi_epi8(bytes, zero));
        std::memcpy(out, wide, ascii * sizeof(char16_t));
    }
    return ascii;
}

// Whether the `block` units at `in` are all ASCII; if so narrows them into `out`.
bool narrowAscii(const char16_t* in, char* out) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i above = _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(static_cast<int16_t>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
    return true;
}

// The UTF-8 length of the `block` units at `in`, or 0 when a surrogate is among them (those take the
// unit-by-unit path).
size_t utf8LengthOfBlock(const char16_t* in) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i topMask = _mm_set1_epi16(static_cast<int16_t>(0xF800));
    const __m128i asciiMask = _mm_set1_epi16(static_cast<int16_t>(0xFF80));
    const __m128i surrogate = _mm_set1_epi16(static_cast<int16_t>(0xD800));
    __m128i lengths = zero;
    __m128i surrogates = zero;
    for (size_t half = 0; half < block; half += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + half));
        const __m128i top = _mm_and_si128(units, topMask);
        surrogates = _mm_or_si128(surrogates, _mm_cmpeq_epi16(top, surrogate));
        // Three bytes a unit, one fewer below 0x800 and one fewer again below 0x80 (a true compare is -1).
        const __m128i below80 = _mm_cmpeq_epi16(_mm_and_si128(units, asciiMask), zero);
        const __m128i below800 = _mm_cmpeq_epi16(top, zero);
        lengths = _mm_add_epi16(lengths, _mm_add_epi16(_mm_set1_epi16(3), _mm_add_epi16(below80, below800)));
    }
    if (_mm_movemask_epi8(surrogates) != 0) return 0;
    const __m128i sums = _mm_sad_epu8(lengths, zero);  // every lane is below 256: its high byte is zero
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
}
#else
constexpr size_t block = 8;

size_t widenAscii(const unsigned char* in, char16_t* out) {
    uint64_t word;
    std::memcpy(&word, in, sizeof word);
    constexpr uint64_t high = 0x8080808080808080ULL;
    const uint64_t stops = (word | ((word - 0x0101010101010101ULL) & ~word)) & high;
    const size_t ascii = stops == 0 ? block : static_cast<size_t>(__builtin_ctzll(stops)) / 8;
    for (size_t k = 0; k < ascii; ++k) out[k] = in[k];
    return ascii;
}

bool narrowAscii(const char16_t* in, char* out) {
    uint64_t words[2];
    std::memcpy(words, in, sizeof words);
    if (((words[0] | words[1]) & 0xFF80FF80FF80FF80ULL) != 0) return false;
    for (size_t k = 0; k < block; ++k) out[k] = static_cast<char>(in[k]);
    return true;
}

size_t utf8LengthOfBlock(const char16_t* in) {
    size_t length = 0;
    for (size_t k = 0; k < block; ++k) {
        if (in[k] >= 0xD800 && in[k] <= 0xDFFF) return 0;
        length += in[k] < 0x80 ? 1 : in[k] < 0x800 ? 2 : 3;
    }
    return length;
}
#endif

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without NUL, to UTF-16 at `out`,
// which has room for `data.size()` units: never more UTF-16 units than bytes, so a block always fits.
// Every sequence is read before its units are written, and never more units than bytes read so far.
// Returns the number of units written, or nothing at the first byte that breaks those rules.
std::optional<size_t> decode(std::string_view data, char16_t* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    const size_t size = data.size();
    char16_t* dst = out;
    size_t i = 0;
    while (i < size) {
        if (i + block <= size) {
            const size_t ascii = widenAscii(in + i, dst);
            dst += ascii;
            i += ascii;
            if (ascii == block) continue;
        }
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            if (lead == 0) return std::nullopt;
            *dst++ = lead;
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (i + 1 >= size || !continuation(in[i + 1])) return std::nullopt;
            *dst++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (i + 2 >= size || !continuation(in[i + 1]) || !continuation(in[i + 2])) return std::nullopt;
            const unsigned char second = in[i + 1];
            const bool overlong = lead == 0xE0 && second < 0xA0;
            const bool surrogate = lead == 0xED && second > 0x9F;
            if (overlong || surrogate) return std::nullopt;
            *dst++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (in[i + 2] & 0x3F));
            i += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (i + 3 >= size || !continuation(in[i + 1]) || !continuation(in[i + 2]) || !continuation(in[i + 3])) {
                return std::nullopt;
            }
            const unsigned char second = in[i + 1];
            const bool overlong = lead == 0xF0 && second < 0x90;
            const bool beyondUnicode = lead == 0xF4 && second > 0x8F;
            if (overlong || beyondUnicode) return std::nullopt;
            const char32_t scalar = (static_cast<char32_t>(lead & 0x07) << 18) |
                                    (static_cast<char32_t>(second & 0x3F) << 12) |
                                    (static_cast<char32_t>(in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F);
            *dst++ = static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF));
            i += 4;
        } else {
            return std::nullopt;  // a stray continuation byte, C0, C1 or F5–FF
        }
    }
    return static_cast<size_t>(dst - out);
}

bool highSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

bool lowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool pairAt(TextView text, size_t i) {
    return highSurrogate(text[i]) && i + 1 < text.size() && lowSurrogate(text[i + 1]);
}

// The scalar value UTF-8 writes for the unit at `i`, or for the surrogate pair that starts there; a lone
// surrogate (left by an edit that split a pair) has no UTF-8 form and becomes U+FFFD, where writing its
// raw bits would make the saved file impossible to open again.
char32_t scalarAt(TextView text, size_t i) {
    const char16_t unit = text[i];
    if (pairAt(text, i)) return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    return highSurrogate(unit) || lowSurrogate(unit) ? U'\uFFFD' : unit;
}

size_t utf8Length(TextView text) {
    size_t length = 0;
    for (size_t i = 0; i < text.size();) {
        if (i + block <= text.size()) {
            if (const size_t blockLength = utf8LengthOfBlock(text.data() + i); blockLength > 0) {
                length += blockLength;
                i += block;
                continue;
            }
        }
        for (const size_t end = std::min(i + block, text.size()); i < end;) {
            const char32_t scalar = scalarAt(text, i);
            length += scalar < 0x80 ? 1 : scalar < 0x800 ? 2 : scalar < 0x10000 ? 3 : 4;
            i += scalar < 0x10000 ? 1 : 2;
        }
    }
    return length;
}

char* put(char32_t scalar, char* out) {
    if (scalar < 0x80) {
        *out++ = static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        *out++ = static_cast<char>(0xC0 | (scalar >> 6));
        *out++ = static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (scalar >> 12));
        *out++ = static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (scalar >> 18));
        *out++ = static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (scalar & 0x3F));
    }
    return out;
}

}  // namespace

InapplicableEncoding::InapplicableEncoding() : std::runtime_error("The file is not UTF-8 text.") {}

DecodedMarkdownFile decodeMarkdownFile(std::string_view data, std::span<char16_t> out) {
    if (out.size() < data.size()) throw std::length_error("decodeMarkdownFile: no room for the text");
    const bool bom = data.starts_with(byteOrderMark);
    if (bom) data.remove_prefix(byteOrderMark.size());
    const std::optional<size_t> length = decode(data, out.data());
    if (!length) throw InapplicableEncoding();
    return {*length, bom};
}

MarkdownFile::MarkdownFile(std::string_view data) {
    text.resize(data.size());
    const DecodedMarkdownFile decoded = decodeMarkdownFile(data, text);
    text.resize(decoded.length);
    bom = decoded.bom;
}

std::string MarkdownFile::encode(TextView text) const {
    const size_t prefix = bom ? byteOrderMark.size() : 0;
    std::string bytes(prefix + utf8Length(text), '\0');
    if (bom) byteOrderMark.copy(bytes.data(), prefix);
    char* out = bytes.data() + prefix;
    for (size_t i = 0; i < text.size();) {
        // An all-ASCII block writes exactly `block` bytes, so it always fits the exact-size buffer.
        if (i + block <= text.size() && narrowAscii(text.data() + i, out)) {
            out += block;
            i += block;
            continue;
        }
        // Past a block that is not all ASCII, go unit by unit to the end of it before trying again.
        for (const size_t end = std::min(i + block, text.size()); i < end;) {
            const char32_t scalar = scalarAt(text, i);
            out = put(scalar, out);
            i += scalar < 0x10000 ? 1 : 2;
        }
    }
    return bytes;
}

}  // namespace EditorCore
