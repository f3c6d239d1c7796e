#pragma once

#include <EditorCore/Text.h>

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

}  // namespace EditorCore
