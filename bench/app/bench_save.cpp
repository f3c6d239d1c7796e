// Saving a large file, as the UI thread waits for it: replaced atomically (one name), and written in place (a second
// hard link), which also copies the old text and keeps a record of each step beside the journal so that a kill
// cannot leave the file mixed. Printed: the medians and what the safety of the save in place costs over the atomic
// save of the same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "document/FileWriter.h"

namespace {

std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Saves a file of `state.range(0)` MB over and over, alternating two texts so that every save changes it.
void save(benchmark::State& state, bool linked) {
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("notes.md"));
    const QString records = folder.filePath(QStringLiteral("records"));
    const QByteArray texts[2] = {QByteArray(state.range(0) * 1024 * 1024, 'a'),
                                 QByteArray(state.range(0) * 1024 * 1024 + 10, 'b')};
    QFile made(file);
    if (!made.open(QIODevice::WriteOnly) || made.write(texts[0]) != texts[0].size()) state.SkipWithError("no file");
    made.close();
    if (linked && ::link(QFile::encodeName(file).constData(), QFile::encodeName(file + "-link").constData()) != 0)
        state.SkipWithError("no link");
    const std::string name = std::string(linked ? "in place " : "atomic ") + std::to_string(state.range(0)) + " MB";
    int turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Result<FileIdentity> written = FileWriter::write(file, texts[++turn % 2], records);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!written) state.SkipWithError(written.error().toUtf8().constData());
        state.SetIterationTime(elapsed);
        samples()[name].push_back(elapsed * 1000);
    }
}

void AtomicSave(benchmark::State& state) { save(state, false); }
void InPlaceSave(benchmark::State& state) { save(state, true); }

BENCHMARK(AtomicSave)->Arg(2)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(InPlaceSave)->Arg(2)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-16s %12s %12s %8s\n", "save", "atomic ms", "in place ms", "ratio");
    for (const char* size : {"2 MB", "20 MB"}) {
        const double atomic = median(samples()[std::string("atomic ") + size]);
        const double inPlace = median(samples()[std::string("in place ") + size]);
        std::printf("%-16s %12.1f %12.1f %8.2f\n", size, atomic, inPlace, atomic > 0 ? inPlace / atomic : 0.0);
    }
    return 0;
}
