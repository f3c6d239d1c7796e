// The preview page in the real engine, configured as the application configures it: from
// preview.change(…) called to the DOM updated, and to the next frame drawn, after a one-character edit in
// the middle of a large document shown at that place, beside the page's first rendering of that document
// (first screens, then all); then how far the page's top is from the source line it was asked to show, on
// a document with tall pictures and diagrams.
// bench/preview/render.mjs measures the same page logic under Node against markdown-it itself;
// bench/preview/render_in_engine.sh runs this twice to price the engine's script flags.
//
//   build/default/bench/app/bench_preview_page [sync]     (sync: the scroll sync's error alone)
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PageBench.h"

namespace {

// Run in the page, one after the other, after the document generator of bench/preview/document.mjs.
// The first renders the document: the call returns once the first screens are in; ready() then renders the
// rest, as printing and copying ask for it (nothing renders it by itself). The last times `rounds` changes that
// alternately add and remove one character inside the paragraph nearest the middle, each until the DOM is
// updated and until the frame after it is drawn.
constexpr char firstRender[] = R"JS(
(() => {
    window.benchText = documentOf(%1);
    window.benchComplete = null;
    const start = performance.now();
    preview.render(window.benchText, 1);
    void document.documentElement.offsetHeight; // laid out, as they are shown
    const first = performance.now() - start;
    preview.ready().then(() => {
        void document.documentElement.offsetHeight;
        window.benchComplete = performance.now() - start;
    });
    return first;
})()
)JS";
constexpr char completion[] = "window.benchComplete";
constexpr char edits[] = R"JS(
(async () => {
    const rounds = %1, text = window.benchText;
    const at = text.indexOf('Paragraph', Math.floor(text.length / 2)) + 12;
    preview.scrollToLine(text.slice(0, at).split('\n').length - 1);
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    await frame();
    const updated = [], drawn = [];
    for (let i = 0; i < rounds; i++) {
        const start = performance.now();
        if (i % 2 === 0) preview.change(i + 1, at, at, 'x', i + 2); else preview.change(i + 1, at, at + 1, '', i + 2);
        updated.push(performance.now() - start);
        await frame();
        drawn.push(performance.now() - start);
    }
    window.benchEdits = [updated, drawn];
})()
)JS";
constexpr char editResults[] = "window.benchEdits";

// Two frames at 60 per second: the frame that shows a change follows the one it was made in.
constexpr double frameBudget = 50;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The value `script` leaves in `variable`, polled every 50 ms for at most `seconds`; invalid if none came.
QVariant awaitResult(QWebEnginePage* page, const QString& variable, int seconds) {
    QVariant result;
    for (int polls = 0; polls < seconds * 20 && !result.isValid(); ++polls) {
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
        result = evaluate(page, variable);
    }
    return result;
}

// Loads a fresh page and measures one document size; false when the page could not be measured.
bool measure(int size, int rounds, double budget) {
    QWebEngineView view;
    QWebEnginePage* page = loadPage(view);
    if (!page) return false;

    QFile generator(QStringLiteral(QUILLORY_SOURCE_DIR "/bench/preview/document.mjs"));
    if (!generator.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(generator.fileName()));
        return false;
    }
    evaluate(
        page,
        QString::fromUtf8(generator.readAll()).replace(QStringLiteral("export function"), QStringLiteral("function")));
    const double first = evaluate(page, QString::fromLatin1(firstRender).arg(size)).toDouble();
    const QVariant complete = awaitResult(page, QString::fromLatin1(completion), 300);
    evaluate(page, QString::fromLatin1(edits).arg(rounds));
    const QVariant results = awaitResult(page, QString::fromLatin1(editResults), 60);
    std::vector<double> updated;
    std::vector<double> drawn;
    const QVariantList lists = results.toList();
    for (const QVariant& sample : lists.value(0).toList()) updated.push_back(sample.toDouble());
    for (const QVariant& sample : lists.value(1).toList()) drawn.push_back(sample.toDouble());
    if (updated.empty() || drawn.empty() || !complete.isValid()) {
        std::fprintf(stderr, "the page did not finish rendering\n");
        return false;
    }
    const double incremental = median(updated);
    const double shown = median(drawn);
    std::printf(
        "%9d chars, in process (a lower bound; end to end: split_vs_ghostwriter.sh): change -> DOM %.2f ms (budget "
        "%.0f ms), -> next frame %.1f ms (budget %.0f ms) | first screens %.1f ms, all rendered on request %.0f ms | "
        "%s\n",
        size, incremental, budget, shown, frameBudget, first, complete.toDouble(),
        incremental <= budget && shown <= frameBudget ? "ok" : "OVER");
    return incremental <= budget && shown <= frameBudget;
}

// A document of sections with tall pictures and Mermaid diagrams between prose, lists and code: the page is
// far taller than its source in places. Each source line is shown at the page's top as the source pane asks
// (follow, at the line's start) and the block then at the top is read from the page; its error is how many
// lines the source line lies outside the lines of that block (from its line up to the next block's). Places
// the page cannot bring to its top, near its end, are left out.
constexpr char syncScript[] = R"JS(
(async () => {
    const picture = (width, height, colour) => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext('2d');
        context.fillStyle = colour;
        context.fillRect(0, 0, width, height);
        return canvas.toDataURL('image/png');
    };
    const tall = picture(300, 700, '#4682b4'), wide = picture(1200, 400, '#d2691e');
    const lines = [];
    for (let i = 0; i < 30; i++) {
        lines.push(`## Part ${i}`, '', `Paragraph ${i} has a first line with *emphasis* and enough words to wrap in the pane,`,
                   'a second line that goes on for a while longer than the first one did,', `and a third line ${i}.`, '');
        if (i % 2 === 0) lines.push(`![tall ${i}](${tall})`, '');
        if (i % 3 === 1) lines.push('```mermaid', 'graph TD', `  A${i}[Start] --> B${i}[Step]`, `  B${i} --> C${i}{Check}`,
                                    `  C${i} --> D${i}[End]`, `  C${i} --> B${i}`, '```', '');
        if (i % 3 === 2) lines.push(`![wide ${i}](${wide})`, '');
        lines.push(`- item ${i} one`, `- item ${i} two`, `- item ${i} three`, '');
        if (i % 4 === 3) lines.push('```js', `const x${i} = ${i};`, 'console.log(x);', '```', '');
    }
    preview.render(lines.join('\n'), 1);
    await preview.ready();
    await Promise.all([...document.images].map((image) => image.decode().catch(() => {})));
    const frames = (count) => new Promise((resolve) => {
        const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
        next(count);
    });
    const blank = (line) => lines[line].trim() === '';
    const starts = lines.map((text, line) => !blank(line) && (line === 0 || blank(line - 1) || /^- /.test(text)));
    const nextStart = (line) => {
        let next = line + 1;
        while (next < lines.length && !starts[next]) next++;
        return next;
    };
    let worst = 0, worstLine = -1, measured = 0, atEnd = 0;
    for (let line = 0; line < lines.length; line++) {
        preview.follow(line, 0, 0);
        await frames(8);
        const y = window.scrollY;
        if (y >= document.documentElement.scrollHeight - window.innerHeight - 1) {
            atEnd++;
            continue;
        }
        let top = null, topY = -Infinity;
        for (const element of document.querySelectorAll('main [data-line]')) {
            const at = element.getBoundingClientRect().top + y;
            if (at <= y + 1 && at >= topY) {
                top = Number(element.getAttribute('data-line'));
                topY = at;
            }
        }
        if (top === null) continue;
        const error = line < top ? top - line : Math.max(0, line - nextStart(top) + 1);
        measured++;
        if (error > worst) {
            worst = error;
            worstLine = line;
        }
    }
    window.syncResult = [worst, worstLine, measured, atEnd, lines.length, document.images.length,
                         document.querySelectorAll('main .mermaid svg').length];
})()
)JS";

// Measures the scroll sync's error on a page of pictures and diagrams; false when over a line or unmeasured.
bool measureSync() {
    QWebEngineView view;
    QWebEnginePage* page = loadPage(view);
    if (!page) return false;
    evaluate(page, QString::fromLatin1(syncScript));
    const QVariantList result = awaitResult(page, QStringLiteral("window.syncResult"), 180).toList();
    if (result.size() < 7) {
        std::fprintf(stderr, "the sync measurement did not finish\n");
        return false;
    }
    const int worst = result[0].toInt();
    std::printf(
        "scroll sync: worst error %d line(s) at source line %d (budget 1) over %d places of %d lines, %d near the end "
        "left out; %d pictures, %d diagrams drawn | %s\n",
        worst, result[1].toInt(), result[2].toInt(), result[4].toInt(), result[3].toInt(), result[5].toInt(),
        result[6].toInt(), worst <= 1 ? "ok" : "OVER");
    return worst <= 1;
}

}  // namespace

int main(int argc, char** argv) {
    preparePageBench();
    QApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "sync") == 0) return measureSync() ? 0 : 1;
    const bool small = measure(150'000, 41, 16);
    const bool large = measure(1'000'000, 21, 60);
    const bool huge = measure(10'000'000, 11, 100);
    const bool sync = measureSync();
    return small && large && huge && sync ? 0 : 1;
}
