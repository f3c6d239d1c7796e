#pragma once

// Exact search for one needle (UTF-16 units, case-sensitive) in parts of a text, prepared once and used
// for many searches. Short needles take a Horspool search keyed by the low byte of each unit, whose
// worst case stays within a few dozen comparisons per unit; long ones a Boyer-Moore search, whose time
// stays linear in the text whatever repeats the text and needle hold.

#include <EditorCore/Text.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace EditorCore {

class Finder {
public:
    explicit Finder(TextView needle);  // the needle must outlive the finder and not be empty

    // The first occurrence that lies wholly inside [from, to) of `text`.
    std::optional<int64_t> find(TextView text, int64_t from, int64_t to) const;

private:
    static constexpr size_t longNeedle = 32;
    TextView needle_;
    std::array<uint8_t, 256> shift_{};
    std::optional<std::boyer_moore_searcher<TextView::const_iterator>> long_;
};

}  // namespace EditorCore
