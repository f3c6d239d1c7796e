/*
 * Converts file name bytes to UTF-16, widening pure ASCII byte by byte and leaving the rest to
 * ICU.
 */
#include "PathText.h"

#include <unicode/ustring.h>

#include <climits>

namespace EditorCore {

Text pathText(std::string_view bytes) {
    bool ascii = true;
    for (const char byte : bytes) ascii &= static_cast<unsigned char>(byte) < 0x80;
    if (ascii) return Text(bytes.begin(), bytes.end());
    if (bytes.size() > INT32_MAX / 2) return Text();  // beyond any real file name; ICU counts in int32
    Text result(bytes.size(), u'\0');                 // UTF-16 never needs more units than UTF-8 has bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, bytes.data(),
                         static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
    // The buffer was sized by bytes, so it is cut to the units written: "é.md" has 5 bytes but 4
    // units. A failed conversion gives empty text.
    result.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return result;
}

// ASCII goes straight into `to`, without the temporary text that pathText would build.
void appendPathText(Text& to, std::string_view bytes) {
    bool ascii = true;
    for (const char byte : bytes) ascii &= static_cast<unsigned char>(byte) < 0x80;
    if (ascii)
        to.append(bytes.begin(), bytes.end());
    else
        to += pathText(bytes);
}

}  // namespace EditorCore
