#pragma once

// What the fuzz targets read from the fuzzer's bytes: ranges that mostly land inside a short text, and
// a text whose units are drawn from a table of units that steer the code under test.

#include <EditorCore/Text.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace FuzzInput {

inline void check(bool condition) {
    if (!condition) std::abort();
}

inline std::vector<EditorCore::TextRange> ranges(FuzzedDataProvider& input, size_t least, size_t most) {
    std::vector<EditorCore::TextRange> result(input.ConsumeIntegralInRange<size_t>(least, most));
    for (EditorCore::TextRange& r : result) {
        // Mostly small offsets that land inside the text; now and then anything at all.
        if (input.ConsumeBool()) {
            r = {input.ConsumeIntegral<int64_t>(), input.ConsumeIntegral<int64_t>()};
        } else {
            r = {input.ConsumeIntegralInRange<int64_t>(-2, 64), input.ConsumeIntegralInRange<int64_t>(-2, 64)};
        }
    }
    return result;
}

// The rest of the bytes as a text: a byte below the table's size picks a unit from it, 255 takes the next
// two bytes as a raw unit, any other byte is that unit.
inline EditorCore::Text text(FuzzedDataProvider& input, std::span<const char16_t> interesting) {
    EditorCore::Text result;
    while (input.remaining_bytes() > 0) {
        const uint8_t byte = input.ConsumeIntegral<uint8_t>();
        if (byte < interesting.size()) {
            result += interesting[byte];
        } else if (byte == 255 && input.remaining_bytes() >= 2) {
            result += static_cast<char16_t>(input.ConsumeIntegral<uint16_t>());
        } else {
            result += static_cast<char16_t>(byte);
        }
    }
    return result;
}

}  // namespace FuzzInput
