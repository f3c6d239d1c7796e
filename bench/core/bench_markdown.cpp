// Speed of the editing core on large documents; each figure is printed beside its budget.
#include <EditorCore/Editing.h>
#include <EditorCore/Graphemes.h>
#include <EditorCore/Highlighting.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/MarkdownFile.h>
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

using namespace EditorCore;

namespace {

constexpr size_t documentBytes = 10 * 1024 * 1024;

// A deterministic document that looks like real notes: headings, paragraphs, lists and tasks, quotes, and
// fenced code whose comments start with '#', with some accented and non-Latin text throughout.
std::string markdownDocument(size_t bytes) {
    std::mt19937 random(42);
    const std::array<std::string, 16> words = {"the",   "editor", "Markdown", "line",   "text", "with", "list", "of",
                                               "notes", "and",    "a",        "source", "view", "café", "über", "文字"};
    const auto sentence = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i) {
            if (i > 0) s += ' ';
            s += words[random() % words.size()];
        }
        return s;
    };
    std::string out;
    out.reserve(bytes + 4096);
    int section = 0;
    while (out.size() < bytes) {
        out +=
            std::string(1 + random() % 3, '#') + " Section " + std::to_string(++section) + " " + sentence(3) + "\n\n";
        for (int p = 0; p < 3; ++p) out += sentence(12 + static_cast<int>(random() % 30)) + ".\n";
        out += "\n";
        for (int i = 0; i < 4; ++i) out += (i % 2 ? "- [ ] " : "- ") + sentence(6) + "\n";
        out += "\n> " + sentence(10) + "\n\n";
        if (section % 3 == 0) {
            out += "```sh\n# install the " + sentence(2) + "\nmake all\n# run it\n./run --fast\n```\n\n";
        }
        out += "1. " + sentence(5) + "\n2. " + sentence(5) + "\n\n";
    }
    return out;
}

const std::string& documentBytesOnDisk() {
    static const std::string bytes = markdownDocument(documentBytes);
    return bytes;
}

const Text& documentText() {
    static const Text text = MarkdownFile(documentBytesOnDisk()).text;
    return text;
}

void budget(benchmark::State& state, double milliseconds) {
    state.counters["budget_ms"] = milliseconds;
    state.SetLabel("budget <= " + std::to_string(static_cast<int>(milliseconds)) + " ms");
}

void headingsOfATenMegabyteDocument(benchmark::State& state) {
    const Text& text = documentText();
    size_t count = 0;
    for (auto _ : state) {
        const auto found = Markdown::headings(text);
        count = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["headings"] = static_cast<double>(count);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
    budget(state, 60);
}

void decodeAndEncodeATenMegabyteFile(benchmark::State& state) {
    const std::string& bytes = documentBytesOnDisk();
    for (auto _ : state) {
        const MarkdownFile file(bytes);
        const std::string written = file.encode(file.text);
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    budget(state, 40);
}

// Ten thousand carets spread over the whole document, each typing a bullet at the start of its line.
void batchOfTenThousandEdits(benchmark::State& state) {
    const Text& text = documentText();
    std::vector<TextEdit> edits;
    const int64_t step = static_cast<int64_t>(text.size()) / 10000;
    for (int64_t i = 0; i < 10000; ++i) {
        const int64_t lineStart = Editing::lines(text, {i * step, 0}).location;
        edits.emplace_back(TextRange{lineStart, 0}, u"- ", TextRange{lineStart + 2, 0});
    }
    for (auto _ : state) {
        const auto result = Editing::batch(edits, text);
        benchmark::DoNotOptimize(result->replacement.data());
    }
    budget(state, 20);
}

// "Next Task" and "Previous Task" find every open task of the document each time.
void uncheckedTasksOfATenMegabyteDocument(benchmark::State& state) {
    const Text& text = documentText();
    size_t count = 0;
    for (auto _ : state) {
        const auto found = Markdown::uncheckedTasks(text);
        count = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["tasks"] = static_cast<double>(count);
    budget(state, 60);
}

// The largest pass the source view colours (just under its 50,000-unit limit), while the user types.
void highlightRunsOfTheLargestPass(benchmark::State& state) {
    const Text& text = documentText();
    const TextRange lines = Editing::lines(text, {static_cast<int64_t>(text.size()) / 2, 49'000});
    const TextView pass(text.data() + lines.location, static_cast<size_t>(lines.length));
    for (auto _ : state) {
        const auto runs = Highlighting::runs(pass);
        benchmark::DoNotOptimize(runs.data());
    }
    budget(state, 8);  // half a frame at 60 frames per second
}

// A thousand caret steps by character in one ten-megabyte line of emoji, flags and accents: each step asks
// about the place it stands, never the whole line.
void thousandCharacterStepsInALongLine(benchmark::State& state) {
    static const Text line = [] {
        Text built;
        while (built.size() < documentBytes / 2) built += u"a👨‍👩‍👧 🇫🇷é";
        return built;
    }();
    std::mt19937 random(7);
    std::vector<int64_t> offsets(1000);
    for (int64_t& offset : offsets) offset = static_cast<int64_t>(random() % line.size());
    for (auto _ : state) {
        for (const int64_t offset : offsets) benchmark::DoNotOptimize(Graphemes::cluster(line, offset));
    }
    budget(state, 2);  // two microseconds a step: key repeat never waits for it
}

}  // namespace

BENCHMARK(uncheckedTasksOfATenMegabyteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(highlightRunsOfTheLargestPass)->Unit(benchmark::kMillisecond);
BENCHMARK(thousandCharacterStepsInALongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(headingsOfATenMegabyteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeAndEncodeATenMegabyteFile)->Unit(benchmark::kMillisecond);
BENCHMARK(batchOfTenThousandEdits)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
