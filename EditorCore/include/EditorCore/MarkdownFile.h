#pragma once

#include <EditorCore/Text.h>

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace EditorCore {

// The only error the core raises: the bytes are not strict UTF-8 or hold a NUL.
struct InapplicableEncoding : std::runtime_error {
    InapplicableEncoding();
};

struct MarkdownFile {
    Text text;
    bool bom = false;
    MarkdownFile() = default;                      // the decoding of zero bytes
    explicit MarkdownFile(std::string_view data);  // throws InapplicableEncoding
    std::string encode(TextView text) const;       // bytes to store
};

// What decodeMarkdownFile found: the length of the text it wrote and whether the data began with a byte
// order mark.
struct DecodedMarkdownFile {
    size_t length = 0;
    bool bom = false;
};

// The decoding of MarkdownFile(data), written into storage the caller owns, so that a caller with a string
// type of its own gets the text without a second copy. A text never has more UTF-16 units than its file
// has bytes: `out` needs room for `data.size()` units (std::length_error otherwise, before anything is
// written). Decoding writes at most two bytes for every byte it has read, so `data` may lie in the back
// half of `out`'s own storage (starting `data.size()` bytes or more after `out.data()`, as when the file
// is read there) and is then decoded in place. Throws InapplicableEncoding as MarkdownFile(data) does;
// what `out` holds then is unspecified.
DecodedMarkdownFile decodeMarkdownFile(std::string_view data, std::span<char16_t> out);

}  // namespace EditorCore
