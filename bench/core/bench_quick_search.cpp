// Ranking the files of a large folder for the quick-open panel, against `fzf --filter` on the same list.
// Budget: at most 25 ms per query over 100,000 paths, and faster than fzf (run as a whole process).

#include <EditorCore/ProjectItem.h>
#include <EditorCore/QuickSearch.h>

#include <algorithm>
#include <fstream>

#include "BenchSupport.h"

using namespace EditorCore;

namespace {

struct Query {
    const char* label;
    const char* text;
};

constexpr Query queries[] = {
    {"two letters", "re"},
    {"fuzzy six letters", "mtngnt"},
    {"path-like", "docs/read"},
    {"no match", "zqxjv"},
};

constexpr double budgetMs = 25;
constexpr size_t rowLimit = 200;

struct Corpus {
    std::vector<ProjectItem::Ptr> files;
    std::string listPath;  // the same relative paths, one a line, for fzf
};

void collectFiles(const ProjectItem::Ptr& folder, std::vector<ProjectItem::Ptr>& into) {
    for (const ProjectItem::Ptr& child : folder->children)
        if (!child->isFolder) into.push_back(child);
    for (const ProjectItem::Ptr& child : folder->children)
        if (child->isFolder) collectFiles(child, into);
}

// Every file of the tree, as the folder scan builds them (so their memory is laid out as in the app),
// in the scan's order: the editable files of a workspace are these minus the few that are not text.
const Corpus& corpus() {
    static const Corpus loaded = [] {
        const std::filesystem::path tree = bench::benchTree();
        Corpus result;
        collectFiles(ProjectItem::scan(tree, {}, [] { return false; }).tree, result.files);
        result.listPath = (tree.parent_path() / "ranking-paths.txt").string();
        std::ofstream list(result.listPath);
        for (const ProjectItem::Ptr& file : result.files) list << file->url().lexically_relative(tree).string() << '\n';
        return result;
    }();
    return loaded;
}

// The quick-open ranking: score × 32 (no recent or current file here), best first, ties in file order,
// the first 200 rows kept.
std::vector<ProjectItem::Ptr> rank(const std::vector<ProjectItem::Ptr>& files, TextView typed) {
    const Text query = QuickSearch::normalized(typed);
    struct Hit {
        int64_t value;
        size_t index;
    };
    std::vector<Hit> hits;
    hits.reserve(files.size());
    const std::vector<std::optional<int64_t>> scores = ProjectItem::scores(files, query);
    for (size_t i = 0; i < files.size(); ++i)
        if (scores[i]) hits.push_back({*scores[i] * 32, i});
    const auto kept = hits.begin() + static_cast<ptrdiff_t>(std::min(hits.size(), rowLimit));
    std::partial_sort(hits.begin(), kept, hits.end(), [](const Hit& a, const Hit& b) {
        return a.value != b.value ? a.value > b.value : a.index < b.index;
    });
    std::vector<ProjectItem::Ptr> rows;
    for (auto hit = hits.begin(); hit != kept; ++hit) rows.push_back(files[hit->index]);
    return rows;
}

void rankFiles(benchmark::State& state, const Query& query) {
    const Corpus& files = corpus();
    const Text typed(query.text, query.text + std::char_traits<char>::length(query.text));
    size_t rows = 0;
    for (auto _ : state) {
        const auto result = rank(files.files, typed);
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void fzfFilter(benchmark::State& state, const Query& query) {
    const Corpus& files = corpus();
    for (auto _ : state) state.SetIterationTime(bench::timeProcess({"fzf", "--filter", query.text}, files.listPath));
}

}  // namespace

int main(int argc, char** argv) {
    for (const Query& query : queries) {
        benchmark::RegisterBenchmark((std::string("rank/") + query.label).c_str(), rankFiles, query)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(10)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("fzf/") + query.label).c_str(), fzfFilter, query)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(10)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    std::printf("Ranking %zu relative paths\n", corpus().files.size());
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-20s %14s %10s %16s %10s\n", "query", "ours (median)", "budget", "fzf --filter", "fzf/ours");
    for (const Query& query : queries) {
        const double ours = reporter.median(std::string("rank/") + query.label);
        const double fzf = reporter.median(std::string("fzf/") + query.label);
        const char* verdict = ours > budgetMs || (fzf > 0 && ours >= fzf) ? "OVER BUDGET"
                              : fzf > 0                                   ? "within budget"
                                                                          : "(fzf not run)";
        std::printf("%-20s %11.2f ms %7.0f ms %13.2f ms %9.1fx  %s\n", query.label, ours, budgetMs, fzf,
                    ours > 0 ? fzf / ours : 0, verdict);
    }
    benchmark::Shutdown();
}
