#pragma once

// Shared by the core benchmarks: the generated folder tree, timing a peer program as a whole process,
// and the medians for the closing lines of budgets and ratios.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// The tree named by QUILLORY_BENCH_TREE (bench/search_vs_peers.sh makes one for every benchmark), or a
// fresh one from bench/make_tree.py in a temporary folder that is removed at exit.
inline std::filesystem::path benchTree() {
    if (const char* given = std::getenv("QUILLORY_BENCH_TREE")) return given;
    static const std::filesystem::path made = [] {
        std::string scratch = (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
        if (!mkdtemp(scratch.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        static const std::string removal = scratch;
        std::atexit([] { std::filesystem::remove_all(removal); });
        const std::string command = "python3 '" QUILLORY_SOURCE_DIR "/bench/make_tree.py' '" + scratch + "/tree'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not generate the benchmark tree\n");
            std::exit(1);
        }
        return std::filesystem::path(scratch) / "tree";
    }();
    return made;
}

// Runs a program to its end with stdin and stdout redirected; returns its wall time in seconds.
// Exit status 1 counts as success: it is fzf's answer when nothing matches.
inline double timeProcess(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "peer failed: %s\n", arguments.front().c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The console table as usual, and each benchmark's median wall time in milliseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the figures go into reports
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    double median(const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace bench
