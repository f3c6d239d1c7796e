// Source view speed on a 10 MB Markdown document: typing at the end, one highlight pass, loading, and a page of
// lines not yet laid out painted, for Latin and for right-to-left text (Hebrew and Arabic).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "source/Indicators.h"
#include "source/SourceView.h"

namespace {

// Counted in UTF-16 units, as QString::size() does, so the Hebrew and Arabic text takes more bytes
// than this once encoded as UTF-8.
constexpr qsizetype documentSize = 10 * 1024 * 1024;

// The blocks one after the other, again and again, to about 10 MB.
QString document(const QStringList& blocks) {
    QString all;
    // The loop adds whole blocks and stops only once the size is reached, so the last one may
    // overshoot; the extra 1024 units cover that as long as no block is longer.
    all.reserve(documentSize + 1024);
    // With five blocks, i = 5 starts again at block 0. No block is cut, so a code fence is never
    // left open at the end.
    for (int i = 0; all.size() < documentSize; ++i) all += blocks.at(i % blocks.size());
    return all;
}

// A Markdown document mixing every highlighted construct with plain prose.
const QString& corpus() {
    static const QString text = document({
        "# Chapter heading with `inline code`\n\n",
        "Some prose with **strong words** and a [link](https://example.com/page) in it, long enough to wrap "
        "on a narrow window and to look like a real paragraph of notes. Ünïcödé and emoji 😀 too.\n\n",
        "- a bullet item\n- [ ] an open task\n- [x] a done task\n1. numbered\n2. numbered again\n\n",
        "```swift\nlet value = compute($x$)\n```\n\n",
        "    indented --> arrow line\n\n",
    });
    return text;
}

// The same document in Hebrew and Arabic, with the Latin, digits and markers such notes mix in.
const QString& rightToLeftCorpus() {
    static const QString text = document({
        "# מבוא לפרק עם `inline code`\n\n",
        "פסקה של הערות עם **מילים חזקות** וקישור [קישור](https://example.com/page) בתוכה, ארוכה מספיק כדי "
        "להיגלש בחלון צר ולהיראות כמו פסקה אמיתית של רשימות עם 123 מספרים.\n\n",
        "## مرحبا بالعالم\n\n",
        "نص عربي مع **كلمات قوية** و 456 رقم، طويل بما يكفي ليلتف في نافذة ضيقة ويبدو مثل فقرة حقيقية من "
        "الملاحظات.\n\n",
        "- פריט ברשימה\n- [ ] משימה פתוחה\n- [x] مهمة منجزة\n1. ממוספר\n2. ממוספר שוב\n\n",
    });
    return text;
}

// The limit that main compares with the median, and the samples behind that median, both in
// milliseconds.
struct Budget {
    double milliseconds;
    std::vector<double> samples;
};

// Each key must equal the name handed to measure(): operator[] would add an unknown name with a
// budget of 0, which prints as over budget. The map's order is also the table's, alphabetical.
std::map<std::string, Budget>& budgets() {
    static std::map<std::string, Budget> all{{"TypeAtEnd", {3, {}}},
                                             {"HighlightScreen", {2, {}}},
                                             {"Load", {250, {}}},
                                             {"PageDown", {16, {}}},
                                             {"PageDownRightToLeft", {16, {}}}};
    return all;
}

// Times `work` alone, once per iteration; whatever the caller sets up beforehand stays out of the
// figure. The benchmark must be registered with UseManualTime() for the reported time to count.
template <typename Work>
void measure(benchmark::State& state, const char* name, Work work) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // The library takes seconds and the table milliseconds: 0.003 s is stored below as 3.0.
        state.SetIterationTime(elapsed.count());
        budgets()[name].samples.push_back(elapsed.count() * 1000);
    }
}

// The view is shown and its pending events are handled here, so that this first work does not land
// in the first sample.
std::unique_ptr<SourceView> loadedView(const QString& text = corpus()) {
    auto view = std::make_unique<SourceView>();
    view->resize(1000, 800);
    view->show();
    view->setText(text);
    QApplication::processEvents();
    return view;
}

void TypeAtEnd(benchmark::State& state) {
    const auto view = loadedView();
    const qint64 end = view->textLength();
    // An empty range is a caret, here after the last character.
    view->selectRanges({{end, 0}});
    view->scrollToRange({end, 0});
    measure(state, "TypeAtEnd", [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        // sendEvent returns after the key has been handled, so the sample holds both the keystroke
        // and the highlight pass after it.
        QApplication::sendEvent(view.get(), &press);
        view->highlight();
    });
}

// Whether the last pass coloured anything on screen, so that a pass that skipped its work is not timed.
bool coloured(const SourceView& view) {
    // Read from the inside out: first row on screen, its document line, that line's position.
    // Wrapping makes rows and document lines differ, hence the middle step.
    const unsigned long top = static_cast<unsigned long>(view.SendScintilla(
        QsciScintillaBase::SCI_POSITIONFROMLINE,
        static_cast<unsigned long>(view.SendScintilla(
            QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
            static_cast<unsigned long>(view.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE))))));
    // Half-open: findMatch itself is left out, so a search match does not count as colour.
    for (int indicator = Indicators::syntax; indicator < Indicators::findMatch; ++indicator) {
        // If the text at `top` is bare, its run ends where the next colour begins, so the value
        // there is not 0.
        const long end = view.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, static_cast<unsigned long>(indicator),
                                            static_cast<long>(top));
        if (view.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator),
                               static_cast<long>(end)) != 0)
            return true;
    }
    return false;
}

void HighlightScreen(benchmark::State& state) {
    const auto view = loadedView();
    view->scrollToRange({view->textLength() / 2, 0});
    view->highlight();
    // After this call the loop in measure() is not entered; with no samples, main leaves the row
    // out.
    if (!coloured(*view)) state.SkipWithError("the highlight pass coloured nothing");
    measure(state, "HighlightScreen", [&] { view->highlight(); });
}

void Load(benchmark::State& state) {
    SourceView view;
    view.resize(1000, 800);
    view.show();
    measure(state, "Load", [&] {
        view.setText(corpus());
        view.selectRanges({{0, 0}});
        view.highlight();
    });
}

// The next page of lines, coloured, laid out and painted: what Page Down shows. Each page is one the view has not
// drawn before.
void pageDown(benchmark::State& state, const char* name, const QString& text) {
    const auto view = loadedView(text);
    const unsigned long rows = static_cast<unsigned long>(view->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    unsigned long top = 0;
    measure(state, name, [&] {
        // Advancing before the first draw skips the page loadedView() already showed: with 40
        // rows, the tops are 40, 80, 120.
        top += rows;
        view->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
        view->highlight();
        // repaint() paints at once, inside the timing; update() would only queue the paint for an
        // event loop that does not run here.
        view->viewport()->repaint();
    });
}

void PageDown(benchmark::State& state) { pageDown(state, "PageDown", corpus()); }
void PageDownRightToLeft(benchmark::State& state) { pageDown(state, "PageDownRightToLeft", rightToLeftCorpus()); }

BENCHMARK(TypeAtEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(HighlightScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PageDown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(PageDownRightToLeft)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed. A value set by
    // the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-20s %12s %12s\n", "source view", "median ms", "budget ms");
    for (auto& [name, budget] : budgets()) {
        // A benchmark filtered out on the command line has no samples, and indexing the middle of
        // an empty vector would be undefined.
        if (budget.samples.empty()) continue;
        std::vector<double>& samples = budget.samples;
        // Puts only the middle element in its sorted place and reorders the rest: index 100 of 200
        // samples, the upper of the two middle ones.
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        const double median = samples[samples.size() / 2];
        std::printf("%-20s %12.3f %12.0f  %s\n", name.c_str(), median, budget.milliseconds,
                    median <= budget.milliseconds ? "ok" : "OVER BUDGET");
    }
    // A missed budget shows only in the table; the exit code stays 0.
    return 0;
}
