#pragma once

#include <EditorCore/Text.h>

#include <cstdint>

namespace EditorCore {

struct DocumentStatistics {
    int64_t words = 0;       // maximal runs of characters that are not white space (line breaks are white space)
    int64_t characters = 0;  // user-perceived characters (grapheme clusters), not UTF-16 units
    int64_t lines = 1;       // 1 + line breaks: LF, VT, FF, CR, NEL, U+2028, U+2029; CR LF counts once

    static DocumentStatistics of(TextView text);
    friend bool operator==(const DocumentStatistics&, const DocumentStatistics&) = default;
};

}  // namespace EditorCore
