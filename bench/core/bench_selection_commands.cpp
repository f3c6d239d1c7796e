// Whole-document selection commands, conversions and statistics on a 10 MB document; each figure is
// printed beside its budget. These commands run on the UI thread, so a whole-document pass must stay well
// under the time a user notices.
#include <EditorCore/Conversion.h>
#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/SelectionCommands.h>
#include <benchmark/benchmark.h>

#include <array>
#include <random>

using namespace EditorCore;

namespace {

constexpr size_t documentUnits = 5 * 1024 * 1024;  // 10 MB of UTF-16

// Prose with accented, combining, non-Latin and emoji characters, in lines of up to 80 units.
const Text& documentText() {
    static const Text text = [] {
        std::mt19937 random(42);
        const std::array<TextView, 12> words = {u"the",  u"editor", u"Markdown", u"line", u"café", u"e\u0301te\u0301",
                                                u"über", u"文字",   u"👍🏽", u"note", u"and",  u"list"};
        Text out;
        out.reserve(documentUnits + 128);
        size_t lineLength = 0;
        while (out.size() < documentUnits) {
            const TextView word = words[random() % words.size()];
            out += word;
            lineLength += word.size() + 1;
            if (lineLength > 80) {
                out += u'\n';
                lineLength = 0;
            } else {
                out += u' ';
            }
        }
        return out;
    }();
    return text;
}

void budget(benchmark::State& state, double milliseconds) {
    state.counters["budget_ms"] = milliseconds;
    state.SetLabel("budget <= " + std::to_string(static_cast<int>(milliseconds)) + " ms");
}

void statisticsOfATenMegabyteDocument(benchmark::State& state) {
    const Text& text = documentText();
    for (auto _ : state) benchmark::DoNotOptimize(DocumentStatistics::of(text));
    budget(state, 200);
}

void allMatchesOfACommonWord(benchmark::State& state) {
    const Text& text = documentText();
    const TextRange needle{static_cast<int64_t>(text.find(u"editor")), 6};
    size_t count = 0;
    for (auto _ : state) count = SelectionCommands::allMatches(text, needle).size();
    state.counters["matches"] = static_cast<double>(count);
    budget(state, 100);
}

// The selection is at the start and its only other occurrence at the end, so the search runs through the
// whole document. Needles of 32 units and more take the Boyer-Moore path.
void nextMatchThroughTheWholeDocument(benchmark::State& state, size_t needleLength) {
    Text text(documentText());
    const Text needle(needleLength, u'§');
    text.insert(0, needle);
    text += needle;
    const std::vector<TextRange> selection{{0, static_cast<int64_t>(needleLength)}};
    for (auto _ : state) benchmark::DoNotOptimize(SelectionCommands::nextMatch(text, selection));
    budget(state, 50);
}

void upperCaseOfTheWholeDocument(benchmark::State& state) {
    const Text& text = documentText();
    const std::vector<TextRange> all{{0, static_cast<int64_t>(text.size())}};
    for (auto _ : state) benchmark::DoNotOptimize(Conversions::convert(text, all, Conversion::upper));
    budget(state, 200);
}

void titleCaseOfTheWholeDocument(benchmark::State& state) {
    const Text& text = documentText();
    for (auto _ : state) benchmark::DoNotOptimize(Conversions::transform(text, Conversion::title));
    budget(state, 200);
}

}  // namespace

BENCHMARK(statisticsOfATenMegabyteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(allMatchesOfACommonWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextMatchThroughTheWholeDocument, shortNeedle, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nextMatchThroughTheWholeDocument, longNeedle, 64)->Unit(benchmark::kMillisecond);
BENCHMARK(upperCaseOfTheWholeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(titleCaseOfTheWholeDocument)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
