// Edits taken from the fuzz data, many of them out of range, unordered or overlapping: when batch gives a
// result it equals applying the edits one by one from the last, and it gives one whenever that is possible.
#include <EditorCore/Editing.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

using namespace EditorCore;

namespace {

// Applies the edits from last to first; nothing when one does not fit the text or the order is broken.
std::optional<Text> appliedOneByOne(const std::vector<TextEdit>& edits, const Text& text) {
    // An empty list counts as having no result, so batch must give none for it either.
    if (edits.empty()) return std::nullopt;
    const auto length = static_cast<int64_t>(text.size());
    int64_t previousEnd = 0;
    int64_t delta = 0;
    for (const TextEdit& edit : edits) {
        const TextRange range = edit.range;
        // The order of the tests matters: once the location is known to lie in 0..length, length -
        // range.location cannot overflow, whereas location plus length could. Ranges may touch,
        // since a location equal to previousEnd passes.
        if (range.location < previousEnd || range.location > length || range.length < 0 ||
            range.length > length - range.location) {
            return std::nullopt;
        }
        previousEnd = range.location + range.length;
        delta += static_cast<int64_t>(edit.replacement.size()) - range.length;
    }
    const int64_t newLength = length + delta;
    delta = 0;
    // Each selection counts its offsets as if its own edit were the only one, so the growth of the
    // edits before it is added. With "x" inserted at 0 and at 3 of a five-unit text, a second
    // selection {3, 1} moves to 4 and is held against the new length 7.
    for (const TextEdit& edit : edits) {
        const TextRange s = edit.selection;
        // Extreme locations are refused before delta is added, which keeps the sum within int64_t.
        if (s.location > INT64_MAX / 2 || s.location < INT64_MIN / 2) return std::nullopt;
        const int64_t shifted = s.location + delta;
        if (shifted < 0 || shifted > newLength || s.length < 0 || s.length > newLength - shifted) return std::nullopt;
        delta += static_cast<int64_t>(edit.replacement.size()) - edit.range.length;
    }
    Text result = text;
    // Going from the last edit to the first leaves the offsets of the edits still to come
    // unchanged.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        result.replace(static_cast<size_t>(edit->range.location), static_cast<size_t>(edit->range.length),
                       edit->replacement);
    }
    return result;
}

int64_t offset(FuzzedDataProvider& data, int64_t length) {
    // Mostly plausible offsets, sometimes extreme ones.
    switch (data.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
            return data.ConsumeIntegral<int64_t>();
        case 1:
            return -data.ConsumeIntegralInRange<int64_t>(0, 4);
        default:
            return data.ConsumeIntegralInRange<int64_t>(0, length + 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    // Units are drawn one at a time, so the two surrogates at the end can land together as a pair
    // or apart as lone halves.
    const std::u16string alphabet = u"ab\n\r\u00E9\u2028\xD83D\xDE00";
    Text text;
    for (size_t n = data.ConsumeIntegralInRange<size_t>(0, 64); n > 0; --n) {
        text.push_back(alphabet[data.ConsumeIntegralInRange<size_t>(0, alphabet.size() - 1)]);
    }
    const auto length = static_cast<int64_t>(text.size());

    std::vector<TextEdit> edits;
    for (size_t n = data.ConsumeIntegralInRange<size_t>(0, 12); n > 0 && data.remaining_bytes() > 0; --n) {
        // Braces fix the order of evaluation, so the location takes its bytes before the length
        // and an input gives the same edit with any compiler.
        const TextRange range{offset(data, length), offset(data, length)};
        Text replacement(data.ConsumeIntegralInRange<size_t>(0, 4), u'x');
        if (data.ConsumeBool()) {
            edits.emplace_back(range, std::move(replacement), TextRange{offset(data, length * 2), offset(data, 4)});
        } else {
            edits.emplace_back(range, std::move(replacement));
        }
    }

    const std::optional<BatchResult> result = Editing::batch(edits, text);
    const std::optional<Text> expected = appliedOneByOne(edits, text);
    if (result.has_value() != expected.has_value()) std::abort();
    if (!result) return 0;
    Text folded = text;
    // batch folds all edits into one replacement over one range; putting that into the original
    // text must give what the separate edits give.
    folded.replace(static_cast<size_t>(result->range.location), static_cast<size_t>(result->range.length),
                   result->replacement);
    if (folded != *expected) std::abort();
    return 0;
}
