// The preview page in the real engine, configured as the application configures it: from
// preview.change(…) called to the DOM updated, and to the next frame drawn, after a one-character edit in
// the middle of a large document shown at that place, beside the page's first rendering of that document
// (first screens, then all).
// bench/preview/render.mjs measures the same page logic under Node against markdown-it itself;
// bench/preview/render_in_engine.sh runs this twice to price the engine's script flags.
//
//   build/default/bench/app/bench_preview_page
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "preview/PreviewScheme.h"

namespace {

// Run in the page, one after the other, after the document generator of bench/preview/document.mjs.
// The first renders the document: the call returns once the first screens are in, the rest follows
// between the page's other tasks until ready() settles. The last times `rounds` changes that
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

/// The value of `script` run in `page`, waiting for it (and the events it causes) at most a minute.
QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    QEventLoop running;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        running.quit();
    });
    QTimer::singleShot(60'000, &running, &QEventLoop::quit);
    running.exec();
    return result;
}

// Two frames at 60 per second: the frame that shows a change follows the one it was made in.
constexpr double frameBudget = 50;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Loads a fresh page and measures one document size; false when the page could not be measured.
bool measure(int size, int rounds, double budget) {
    QWebEngineView view;
    view.resize(900, 1000);
    auto* page = new QWebEnginePage(PreviewScheme::profile(), &view);
    view.setPage(page);
    view.show();
    bool loaded = false;
    QEventLoop loading;
    QObject::connect(page, &QWebEnginePage::loadFinished, &loading, [&](bool ok) {
        loaded = ok;
        loading.quit();
    });
    page->load(PreviewScheme::pageUrl());
    QTimer::singleShot(60'000, &loading, &QEventLoop::quit);
    loading.exec();
    if (!loaded) {
        std::fprintf(stderr, "the preview page did not load from %s\n", qUtf8Printable(PreviewScheme::folder()));
        return false;
    }

    QFile generator(QStringLiteral(QUILLORY_SOURCE_DIR "/bench/preview/document.mjs"));
    if (!generator.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(generator.fileName()));
        return false;
    }
    evaluate(
        page,
        QString::fromUtf8(generator.readAll()).replace(QStringLiteral("export function"), QStringLiteral("function")));
    const double first = evaluate(page, QString::fromLatin1(firstRender).arg(size)).toDouble();
    QVariant complete;
    for (int polls = 0; polls < 6000 && !complete.isValid(); ++polls) {
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
        complete = evaluate(page, QString::fromLatin1(completion));
    }
    evaluate(page, QString::fromLatin1(edits).arg(rounds));
    QVariant results;
    for (int polls = 0; polls < 1200 && !results.isValid(); ++polls) {
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
        results = evaluate(page, QString::fromLatin1(editResults));
    }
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
        "%9d chars: change -> DOM %.2f ms (budget %.0f ms), -> next frame %.1f ms (budget %.0f ms) | first screens "
        "%.1f ms, "
        "all rendered %.0f ms | %s\n",
        size, incremental, budget, shown, frameBudget, first, complete.toDouble(),
        incremental <= budget && shown <= frameBudget ? "ok" : "OVER");
    return incremental <= budget && shown <= frameBudget;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // Chromium refuses to run as root with its sandbox
    QApplication application(argc, argv);
    const bool small = measure(150'000, 41, 16);
    const bool large = measure(1'000'000, 21, 60);
    const bool huge = measure(10'000'000, 11, 100);
    return small && large && huge ? 0 : 1;
}
