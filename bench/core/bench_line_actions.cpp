// Line actions over a large document: indent with a caret on every one of 10,000 lines (budget: 50 ms
// median, one command must feel instant), and sorting 10,000 lines (for information).

#include <EditorCore/Editing.h>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace EditorCore;

namespace {

// Both benchmarks build their input before the timed loop, so the loop holds only the call to
// Editing::changes. The text comes from a generator with a fixed seed, which makes it the same in
// both benchmarks and in every run. The caret list is derived from that text, and its size goes
// into the printed label.
constexpr int lineCount = 10'000;

// Markdown-like lines of varied length: prose, list items, tasks, headings, numbers.
Text document() {
    static const char16_t* const prefixes[] = {u"", u"- ", u"1. ", u"- [ ] ", u"## ", u"> ", u"    "};
    static const char16_t* const words[] = {u"quill", u"Line", u"editor", u"a10",   u"a9",    u"Über", u"markdown",
                                            u"item",  u"Zeta", u"caret",  u"block", u"émoji", u"sort", u"X"};
    std::mt19937 random(10'000);
    Text text;
    for (int line = 0; line < lineCount; ++line) {
        text += prefixes[random() % std::size(prefixes)];
        // The count is drawn once, in the initialiser, so the loop's bound stays fixed for the
        // line: random() % 8 is 0 to 7, giving 2 to 9 words.
        for (int word = 0, count = 2 + static_cast<int>(random() % 8); word < count; ++word) {
            if (word > 0) text += u' ';
            text += words[random() % std::size(words)];
        }
        // Ends the last line too: caretOnEveryLine places a caret only where it meets a newline.
        text += u'\n';
    }
    return text;
}

// Puts an empty range at the middle of each line, rounded down: a line starting at 10 with its
// newline at 17 gets 10 + 7 / 2 = 13. The ranges come out in ascending order.
std::vector<TextRange> caretOnEveryLine(TextView text) {
    std::vector<TextRange> carets;
    int64_t lineStart = 0;
    for (int64_t i = 0; i < static_cast<int64_t>(text.size()); ++i) {
        if (text[static_cast<size_t>(i)] != u'\n') continue;
        carets.push_back({lineStart + (i - lineStart) / 2, 0});
        lineStart = i + 1;
    }
    return carets;
}

void indentWithACaretOnEveryLine(benchmark::State& state) {
    const Text text = document();
    const std::vector<TextRange> carets = caretOnEveryLine(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Editing::changes(LineAction::Kind::indent, text, carets));
    }
    state.SetLabel(std::to_string(carets.size()) + " carets; budget <= 50 ms median");
}

void sortTheDocument(benchmark::State& state) {
    const Text text = document();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Editing::changes(LineAction::Kind::sort, text, {{0, 0}}));
    }
    state.SetLabel(std::to_string(lineCount) + " lines; no budget, for information");
}

}  // namespace

BENCHMARK(indentWithACaretOnEveryLine)->Unit(benchmark::kMillisecond);
BENCHMARK(sortTheDocument)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
