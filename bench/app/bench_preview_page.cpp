// The preview page in the real engine, configured as the application configures it: from
// preview.render(text, revision) called to the DOM updated after a one-character edit in the middle of
// a large document, beside the page's first render of that document (everything parsed and built).
// bench/preview/render.mjs measures the same page logic under Node against markdown-it itself;
// bench/preview/render_in_engine.sh runs this twice to price the engine's script flags.
//
//   QT_QPA_PLATFORM=offscreen build/default/bench/app/bench_preview_page
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "preview/PreviewScheme.h"

namespace {

// Runs in the page: the document generator of render.mjs, a first render, then `rounds` renders that
// alternately add and remove one character inside the paragraph nearest the middle.
constexpr char script[] = R"JS(
(() => {
    const size = %1, rounds = %2;
    const parts = [];
    let length = 0;
    for (let i = 0; length < size; i++) {
        const section = [
            `## Section ${i}`, '',
            `Paragraph ${i} has *emphasis*, **strong text**, \`code\`, a [link](https://example.org/${i}) and`,
            `a second line with ~~strike~~ and an autolink www.example.com/${i} to keep the parser busy.`, '',
            `- item ${i} one`, `- item ${i} two with **bold**`, `- [ ] task ${i}`, `- [x] done ${i}`, '',
            '```js', `function f${i}(a, b) {`, '    return a + b; // sum', '}', '```', '',
            '| Name | Value |', '|------|------:|', `| row ${i} | ${i * 3} |`, '',
            `> A quote in section ${i}, with _emphasis_.`, '',
        ].join('\n');
        parts.push(section);
        length += section.length + 1;
    }
    const text = parts.join('\n').slice(0, size);
    let start = performance.now();
    preview.render(text, 1);
    const first = performance.now() - start;
    const at = text.indexOf('Paragraph', Math.floor(text.length / 2)) + 12;
    const edited = text.slice(0, at) + 'x' + text.slice(at);
    const samples = [];
    for (let i = 0; i < rounds; i++) {
        start = performance.now();
        preview.render(i % 2 === 0 ? edited : text, i + 2);
        samples.push(performance.now() - start);
    }
    return JSON.stringify({ first, samples });
})()
)JS";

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

    QString result;
    QEventLoop running;
    page->runJavaScript(QString::fromLatin1(script).arg(size).arg(rounds), [&](const QVariant& value) {
        result = value.toString();
        running.quit();
    });
    QTimer::singleShot(120'000, &running, &QEventLoop::quit);
    running.exec();
    const QJsonObject figures = QJsonDocument::fromJson(result.toUtf8()).object();
    std::vector<double> samples;
    for (const QJsonValue& sample : figures.value(QStringLiteral("samples")).toArray()) samples.push_back(sample.toDouble());
    if (samples.empty()) {
        std::fprintf(stderr, "the page returned no figures: %s\n", qUtf8Printable(result));
        return false;
    }
    const double incremental = median(samples);
    const double first = figures.value(QStringLiteral("first")).toDouble();
    std::printf("%9d chars: render -> DOM %.2f ms (budget %.0f ms) | first render %.2f ms | ratio %.3f | %s\n", size,
                incremental, budget, first, incremental / first, incremental <= budget ? "ok" : "OVER");
    return incremental <= budget;
}

}  // namespace

int main(int argc, char** argv) {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // Chromium refuses to run as root with its sandbox
    QApplication application(argc, argv);
    const bool small = measure(150'000, 41, 16);
    const bool large = measure(1'000'000, 21, 60);
    return small && large ? 0 : 1;
}
