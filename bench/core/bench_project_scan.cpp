// Scanning a large folder (100,000 files in 5,000 folders), against `find DIR -type f | sort` on the same
// tree. Budget: faster than the peer, and the first shallow tree handed out within 10 ms of the start.

#include <EditorCore/ProjectItem.h>

#include <algorithm>

#include "BenchSupport.h"

using namespace EditorCore;

namespace {

// Times one complete scan, or one complete shell pipeline, per repetition and compares the medians
// once all runs are over. Total times travel through the benchmark library to the reporter, while
// the delay before the scan's callback bypasses it in rootReadyMs. That vector must therefore be
// read only after the benchmarks have run.
constexpr double rootReadyBudgetMs = 10;

std::vector<double> rootReadyMs;  // one figure per scan

void scanTree(benchmark::State& state) {
    const std::filesystem::path tree = bench::benchTree();
    size_t files = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Stays -1 when the callback is not called, so a missing figure can be told from a fast
        // one.
        double ready = -1;
        const auto result = ProjectItem::scan(
            tree,
            [&](ProjectItem::Ptr) {
                ready = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            },
            [] { return false; });
        // Read before the result is destroyed at the end of the loop body, so freeing the tree is
        // not counted.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rootReadyMs.push_back(ready);
        files = result.files.size();
    }
    state.counters["files"] = static_cast<double>(files);
}

void findAndSort(benchmark::State& state) {
    // The time covers starting the shell and both programs as well as their work.
    const std::string command = "find '" + bench::benchTree().string() + "' -type f | sort";
    for (auto _ : state) state.SetIterationTime(bench::timeProcess({"sh", "-c", command}));
}

}  // namespace

int main(int argc, char** argv) {
    using Function = void (*)(benchmark::State&);
    // These names are also the keys main passes to the reporter's median(), so change both
    // together.
    for (const auto& [name, function] :
         {std::pair<const char*, Function>{"scan", scanTree}, {"find | sort", findAndSort}})
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(10)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    std::printf("Scanning %s\n", bench::benchTree().c_str());
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double ours = reporter.median("scan");
    const double peer = reporter.median("find | sort");
    std::sort(rootReadyMs.begin(), rootReadyMs.end());
    // With ten figures this takes index 5, the sixth smallest, rather than averaging the middle
    // two.
    const double readyMedian = rootReadyMs.empty() ? -1 : rootReadyMs[rootReadyMs.size() / 2];
    const double readyWorst = rootReadyMs.empty() ? -1 : rootReadyMs.back();
    // A median of 0 means that the benchmark did not run. The ratio is peer over ours, so 500 ms
    // against 250 ms prints 2.00x.
    if (peer > 0)
        std::printf("\nscan %.1f ms (median), find | sort %.1f ms: ratio %.2fx  %s\n", ours, peer,
                    ours > 0 ? peer / ours : 0, ours < peer ? "within budget" : "OVER BUDGET");
    else
        std::printf("\nscan %.1f ms (median); find | sort was not run\n", ours);
    // The test for >= 0 keeps the -1 of a missing figure from passing as under budget.
    std::printf("rootReady after %.2f ms (median), %.2f ms (worst), budget %.0f ms  %s\n", readyMedian, readyWorst,
                rootReadyBudgetMs,
                readyMedian >= 0 && readyMedian <= rootReadyBudgetMs ? "within budget" : "OVER BUDGET");
    benchmark::Shutdown();
}
