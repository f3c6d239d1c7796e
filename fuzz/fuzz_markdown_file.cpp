// Every input the codec accepts is written back byte for byte, acceptance agrees with ICU's strict
// UTF-8 converter (plus the NUL rule), decoding in place (from the back half of the text's storage) gives
// the same text, and nothing but InapplicableEncoding is ever thrown.
#include <EditorCore/MarkdownFile.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace EditorCore;

namespace {

bool strictUtf8WithoutNul(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return false;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view body = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    bool accepted = true;
    std::vector<char16_t> storage(size);
    char* back = reinterpret_cast<char*>(storage.data()) + size;
    bytes.copy(back, size);
    try {
        const MarkdownFile file(bytes);
        if (file.encode(file.text) != bytes) std::abort();
        const DecodedMarkdownFile inPlace = decodeMarkdownFile(std::string_view(back, size), storage);
        if (TextView(storage.data(), inPlace.length) != file.text || inPlace.bom != file.bom) std::abort();
    } catch (const InapplicableEncoding&) {
        accepted = false;
    }
    if (accepted != strictUtf8WithoutNul(body)) std::abort();
    return 0;
}
