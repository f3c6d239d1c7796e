// Crash-recovery journalling on a 10 MB document: the time the UI thread spends on one journal write (the snapshot;
// the writing happens on the journal's thread), and the recovery scan at start-up when there is nothing to recover.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "document/DocumentJournal.h"
#include "document/JournalWriter.h"
#include "document/MarkdownDocument.h"
#include "opening/MarkdownDocumentController.h"
#include "source/SourceView.h"
#include "window/EditorWindow.h"

namespace {

constexpr qsizetype documentSize = 10 * 1024 * 1024;

const QString& corpus() {
    static const QString text = [] {
        const QStringList blocks{
            "# Chapter heading with `inline code`\n\n",
            "Some prose with **strong words** and a [link](https://example.com/page) in it, long enough to wrap "
            "on a narrow window. Ünïcödé and emoji 😀 too.\n\n",
            "- a bullet item\n- [ ] an open task\n- [x] a done task\n\n",
        };
        QString all;
        all.reserve(documentSize + 1024);
        for (int i = 0; all.size() < documentSize; ++i) all += blocks.at(i % blocks.size());
        return all;
    }();
    return text;
}

struct Budget {
    double milliseconds;
    std::vector<double> samples;
};

// Wall time, and the time the UI thread itself spent (what the budget is about: a busy machine's preemptions are
// not the journal's).
std::map<std::string, Budget>& budgets() {
    static std::map<std::string, Budget> all{
        {"JournalWrite", {2, {}}}, {"JournalWrite (thread CPU)", {2, {}}}, {"RecoveryScan", {5, {}}}};
    return all;
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void JournalWrite(benchmark::State& state) {
    QTemporaryDir folder;
    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    controller.startJournal(folder.path());
    MarkdownDocument* document = controller.makeUntitledDocument();
    EditorWindow::of(*document);
    EditorWindow* editor = EditorWindow::find(*document);
    editor->loadPendingText();
    editor->replaceAll(corpus());
    SourceView* view = editor->text();
    for (auto _ : state) {
        // Typing in the middle moves the component's gap there, as real editing does.
        view->insertAt(QStringLiteral("a"), 2000, 0);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        document->journal()->writeNow();
        const double cpu = threadSeconds() - cpuStart;
        const double elapsed = since(start);
        state.SetIterationTime(elapsed);
        budgets()["JournalWrite"].samples.push_back(elapsed * 1000);
        budgets()["JournalWrite (thread CPU)"].samples.push_back(cpu * 1000);
        // Entries are a second apart in use: the writer is done with the last one before the next.
        state.PauseTiming();
        controller.journalWriter()->flush();
        state.ResumeTiming();
    }
    document->close();
    controller.stopJournal();
}

void RecoveryScan(benchmark::State& state) {
    QTemporaryDir folder;
    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    controller.startJournal(folder.path());  // the folders exist from the first start on
    controller.stopJournal();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        controller.startJournal(folder.path());
        const double elapsed = since(start);
        state.SetIterationTime(elapsed);
        budgets()["RecoveryScan"].samples.push_back(elapsed * 1000);
        if (!controller.documents().empty()) state.SkipWithError("something was recovered");
        controller.stopJournal();
    }
}

BENCHMARK(JournalWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(RecoveryScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-26s %10s %10s %10s %10s\n", "journal", "median ms", "p95 ms", "max ms", "budget ms");
    for (auto& [name, budget] : budgets()) {
        std::vector<double>& samples = budget.samples;
        if (samples.empty()) continue;
        std::sort(samples.begin(), samples.end());
        const double p95 = samples[samples.size() * 95 / 100];
        std::printf("%-26s %10.3f %10.3f %10.3f %10.0f  %s\n", name.c_str(), samples[samples.size() / 2], p95,
                    samples.back(), budget.milliseconds, p95 <= budget.milliseconds ? "ok" : "OVER BUDGET");
    }
    return 0;
}
