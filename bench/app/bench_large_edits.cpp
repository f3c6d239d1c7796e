// Typing in an editor window whose text became large after it opened: 5 MB pasted into a new document, and a
// single line of 5 MB. Each keystroke is timed from the key to the source painted, with the work the view does
// between keys (highlighting, wrapping in the background) included.
//
// Lower bounds: offscreen, the key sent straight to the view and the paint forced, so no window system, no
// compositing and no event queue are timed. What a person meets is timed by bench/app_launch/long_line_key.sh
// (the real program under Xvfb, a key typed through the X server until the text beside the caret moves).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"

namespace {

constexpr qsizetype pastedSize = 5 * 1024 * 1024;

// Notes of several paragraphs and lists, repeated up to `size` characters.
QString notes(qsizetype size) {
    const QString block = QStringLiteral(
        "## A heading with `code`\n\nSome prose with **strong words** and a [link](https://example.com/page), long "
        "enough to wrap on a narrow window like a real paragraph of notes does.\n\n- an item\n- [ ] a task\n\n");
    QString all;
    all.reserve(size + block.size());
    while (all.size() < size) all += block;
    return all;
}

QString longLine(qsizetype size) {
    const QString words = QStringLiteral("words of one very long line with **strong** text ");
    QString all;
    all.reserve(size + words.size());
    while (all.size() < size) all += words;
    return all;
}

std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

// The budget of one keystroke, key to paint.
constexpr double keystrokeBudget = 16;
constexpr double firstKeystrokeBudget = 100;
// The longest the window may stay busy between keys.
constexpr double stallBudget = 50;

// Lets queued work run (the highlight timer, the component's background wrapping) for `milliseconds`; returns
// the longest the event loop was busy at once, which is how long a key arriving then would wait.
double idle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    double stall = 0;
    while (timer.elapsed() < milliseconds) {
        const auto start = std::chrono::steady_clock::now();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        stall = std::max(stall,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return stall;
}

std::unique_ptr<EditorWindow> shownEditor() {
    auto editor = std::make_unique<EditorWindow>(QString());
    editor->setMode(Mode::source, false);
    editor->window()->resize(1000, 800);
    editor->window()->show();
    editor->text()->setFocus();
    QApplication::processEvents();
    return editor;
}

// One keystroke at the caret, painted: the time until the paint is done, then what follows before the next key.
double keystroke(EditorWindow& editor) {
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor.text(), &press);
    // What the event loop does after a key: queued work, then the paint the key asked for.
    QApplication::processEvents();
    editor.text()->viewport()->repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PastedTyping(benchmark::State& state) {
    const auto editor = shownEditor();
    QApplication::clipboard()->setText(notes(pastedSize));
    editor->text()->paste();
    idle(200);
    for (auto _ : state) {
        const double elapsed = keystroke(*editor);
        state.SetIterationTime(elapsed / 1000);
        samples()["PastedTyping"].push_back(elapsed);
        // Keys come about 30 ms apart when someone types fast; the queued work between them counts too.
        samples()["PastedStall"].push_back(idle(30));
    }
    state.counters["softWrap"] = editor->text()->softWrap();
}

void LongLineFirstKey(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto editor = shownEditor();
        QApplication::clipboard()->setText(longLine(pastedSize));
        editor->text()->paste();
        idle(100);
        state.ResumeTiming();
        const double elapsed = keystroke(*editor);
        state.SetIterationTime(elapsed / 1000);
        samples()["LongLineFirstKey"].push_back(elapsed);
    }
}

void LongLineTyping(benchmark::State& state) {
    const auto editor = shownEditor();
    QApplication::clipboard()->setText(longLine(pastedSize));
    editor->text()->paste();
    keystroke(*editor);
    idle(100);
    for (auto _ : state) {
        const double elapsed = keystroke(*editor);
        state.SetIterationTime(elapsed / 1000);
        samples()["LongLineTyping"].push_back(elapsed);
        samples()["LongLineStall"].push_back(idle(30));
    }
}

BENCHMARK(PastedTyping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(LongLineFirstKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LongLineTyping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-18s %10s %10s %10s\n", "5 MB, key to paint", "median ms", "worst ms", "budget ms");
    std::printf("(lower bounds, in process; end to end: bench/app_launch/long_line_key.sh)\n");
    for (auto& [name, values] : samples()) {
        std::sort(values.begin(), values.end());
        const double median = values[values.size() / 2];
        const double budget = name == "LongLineFirstKey" ? firstKeystrokeBudget
                              : name.ends_with("Stall")  ? stallBudget
                                                         : keystrokeBudget;
        std::printf("%-18s %10.1f %10.1f %10.0f  %s\n", name.c_str(), median, values.back(), budget,
                    median <= budget ? "ok" : "OVER BUDGET");
    }
    return 0;
}
