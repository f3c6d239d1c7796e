#include <EditorCore/MarkdownFile.h>

#include <cstring>

namespace EditorCore {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr uint64_t highBits = 0x8080808080808080ULL;
constexpr uint64_t lowBits = 0x0101010101010101ULL;

uint64_t load64(const void* p) {
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Eight ASCII bytes, none of them zero: the common case, checked and widened a word at a time.
bool plainAscii(uint64_t word) {
    const bool zeroByte = ((word - lowBits) & ~word & highBits) != 0;
    return (word & highBits) == 0 && !zeroByte;
}

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without NUL, to UTF-16.
// Returns false on the first byte that breaks those rules.
bool decode(std::string_view data, Text& out) {
    out.resize(data.size());  // never more UTF-16 units than bytes
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    const size_t size = data.size();
    char16_t* dst = out.data();
    size_t i = 0;
    while (i < size) {
        if (i + 8 <= size && plainAscii(load64(in + i))) {
            for (size_t k = 0; k < 8; ++k) dst[k] = in[i + k];
            dst += 8;
            i += 8;
            continue;
        }
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            if (lead == 0) return false;
            *dst++ = lead;
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (i + 1 >= size || !continuation(in[i + 1])) return false;
            *dst++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (i + 2 >= size || !continuation(in[i + 1]) || !continuation(in[i + 2])) return false;
            const unsigned char second = in[i + 1];
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F)) return false;  // overlong, surrogate
            *dst++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (in[i + 2] & 0x3F));
            i += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (i + 3 >= size || !continuation(in[i + 1]) || !continuation(in[i + 2]) || !continuation(in[i + 3])) {
                return false;
            }
            const unsigned char second = in[i + 1];
            if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) return false;  // overlong, > U+10FFFF
            const char32_t scalar = (static_cast<char32_t>(lead & 0x07) << 18) | (static_cast<char32_t>(second & 0x3F) << 12) |
                                    (static_cast<char32_t>(in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F);
            *dst++ = static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF));
            i += 4;
        } else {
            return false;  // a stray continuation byte, C0, C1 or F5–FF
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return true;
}

bool highSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool lowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool pairAt(TextView text, size_t i) {
    return highSurrogate(text[i]) && i + 1 < text.size() && lowSurrogate(text[i + 1]);
}

// Four ASCII units at a time: no unit has a bit above 0x7F.
bool asciiQuad(TextView text, size_t i) {
    if (i + 4 > text.size()) return false;
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    return (word & 0xFF80FF80FF80FF80ULL) == 0;
}

size_t utf8Length(TextView text) {
    size_t length = 0;
    for (size_t i = 0; i < text.size();) {
        if (asciiQuad(text, i)) {
            length += 4;
            i += 4;
        } else if (pairAt(text, i)) {
            length += 4;
            i += 2;
        } else {
            length += text[i] < 0x80 ? 1 : text[i] < 0x800 ? 2 : 3;
            i += 1;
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

MarkdownFile::MarkdownFile(std::string_view data) : bom(data.starts_with(byteOrderMark)) {
    if (bom) data.remove_prefix(byteOrderMark.size());
    if (!decode(data, text)) throw InapplicableEncoding();
}

std::string MarkdownFile::encode(TextView text) const {
    const size_t prefix = bom ? byteOrderMark.size() : 0;
    std::string bytes(prefix + utf8Length(text), '\0');
    if (bom) byteOrderMark.copy(bytes.data(), prefix);
    char* out = bytes.data() + prefix;
    for (size_t i = 0; i < text.size();) {
        if (asciiQuad(text, i)) {
            for (size_t k = 0; k < 4; ++k) out[k] = static_cast<char>(text[i + k]);
            out += 4;
            i += 4;
        } else if (pairAt(text, i)) {
            out = put(0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
            i += 2;
        } else {
            // A lone surrogate (left by an edit that split a pair) has no UTF-8 form; U+FFFD keeps the file
            // readable, where writing its raw bits would make the saved file impossible to open again.
            const char16_t unit = text[i];
            out = put(highSurrogate(unit) || lowSurrogate(unit) ? U'\uFFFD' : static_cast<char32_t>(unit), out);
            i += 1;
        }
    }
    return bytes;
}

}  // namespace EditorCore
