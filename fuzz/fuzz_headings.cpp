// Markdown line rules on arbitrary text: no crash, and every heading found is a real heading line.
#include <EditorCore/Editing.h>
#include <EditorCore/Markdown.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

using namespace EditorCore;

// The whole input becomes text first. The headings are then checked against the line rules of
// Editing, and the first few lines go through the task and list functions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    // Markdown's own characters are the likely ones; any UTF-16 unit, lone surrogates included, can occur.
    const std::u16string alphabet = u"#  `~\n\r\t-*+[]xX>1.)a\u00E9\u0085\u2028\u2029\u3000\f\v";
    Text text;
    while (data.remaining_bytes() > 0) {
        // One value in sixteen calls for a raw unit; the others pick from the alphabet.
        if (data.ConsumeIntegralInRange<int>(0, 15) == 0) {
            text.push_back(data.ConsumeIntegral<char16_t>());
        } else {
            text.push_back(alphabet[data.ConsumeIntegralInRange<size_t>(0, alphabet.size() - 1)]);
        }
    }
    const auto length = static_cast<int64_t>(text.size());

    int64_t previous = -1;
    for (const Heading& heading : Markdown::headings(text)) {
        // Starting previous at -1 lets a heading sit at offset 0 while still demanding strictly
        // ascending offsets.
        if (heading.offset <= previous || heading.offset >= length || heading.level < 1 || heading.level > 6)
            std::abort();
        if (Editing::lines(text, {heading.offset, 0}).location != heading.offset) std::abort();  // a line start
        const TextRange line = Editing::lines(text, {heading.offset, 0});
        const TextView lineText =
            TextView(text).substr(static_cast<size_t>(line.location), static_cast<size_t>(line.length));
        if (heading.title.empty() || lineText.find(heading.title) == TextView::npos) std::abort();
        // At most three units may come before the run of # signs. A missing run fails too, because
        // npos is greater than 3.
        if (lineText.find(Text(static_cast<size_t>(heading.level), u'#')) > 3) std::abort();
        previous = heading.offset;
    }

    // Line -1 does not exist and the later ones may not either, so the optional results are tested
    // both with and without a value.
    for (int64_t line = -1; line < 6; ++line) {
        const std::optional<TextRange> range = Markdown::lineRange(line, text);
        if (range && (range->location < 0 || range->length < 0 || range->end() > length)) std::abort();
        if (const std::optional<Toggle> toggle = Markdown::toggle(line, text)) {
            if (!range || toggle->range.location < range->location || toggle->range.end() > range->end()) std::abort();
        }
        if (range) {
            // The result is dropped: this call only has to get through any line without crashing.
            Markdown::continuation(
                TextView(text).substr(static_cast<size_t>(range->location), static_cast<size_t>(range->length)));
        }
    }
    return 0;
}
