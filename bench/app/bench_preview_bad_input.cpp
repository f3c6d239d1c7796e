// The preview page in the real engine on the pathological documents of bench/preview/bad_documents.mjs (a large
// fenced code block, a long list without blank lines, one huge paragraph): from preview.change(…) of one typed
// character to the DOM updated and to the next frame drawn, with the place shown where the typing is.
//
//   build/default/bench/app/bench_preview_bad_input [words of case names…]
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>

#include "PageBench.h"

namespace {

// Renders the case's document, then, once all of it is rendered, types `rounds` characters at its place.
constexpr char typing[] = R"JS(
(async () => {
    window.benchResults = null;
    const { text, at } = badDocuments[%1]();
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const start = performance.now();
    preview.render(text, 1);
    await preview.ready();
    void document.documentElement.offsetHeight;
    const first = performance.now() - start;
    preview.scrollToLine(text.slice(0, at).split('\n').length - 1);
    await frame();
    const updated = [], drawn = [];
    for (let i = 0; i < %2; i++) {
        const begin = performance.now();
        preview.change(i + 1, at + i, at + i, 'x', i + 2);
        updated.push(performance.now() - begin);
        await frame();
        drawn.push(performance.now() - begin);
    }
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    window.benchResults = [text.length, first, median(updated), Math.max(...updated), median(drawn)];
})()
)JS";

QString quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

bool measure(const QString& name, const QString& generator, int rounds) {
    QWebEngineView view;
    QWebEnginePage* page = loadPage(view);
    if (!page) return false;
    evaluate(page, generator);
    evaluate(page, QString::fromLatin1(typing).arg(quoted(name)).arg(rounds));
    QVariant results;
    // Ten minutes at most: the bad cases take seconds a key before they are mended.
    for (int polls = 0; polls < 12'000 && !results.isValid(); ++polls) {
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
        results = evaluate(page, QStringLiteral("window.benchResults"));
    }
    const QVariantList figures = results.toList();
    if (figures.size() != 5) {
        std::fprintf(stderr, "%s: the page did not finish\n", qUtf8Printable(name));
        return false;
    }
    std::printf(
        "%-20s %9.2f M chars, in process (a lower bound): all rendered %8.0f ms | key -> DOM median %8.1f ms, "
        "worst %8.1f ms | -> next frame %8.1f ms\n",
        qUtf8Printable(name), figures[0].toDouble() / 1e6, figures[1].toDouble(), figures[2].toDouble(),
        figures[3].toDouble(), figures[4].toDouble());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    preparePageBench();
    QApplication application(argc, argv);
    QFile file(QStringLiteral(QUILLORY_SOURCE_DIR "/bench/preview/bad_documents.mjs"));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QString generator = QString::fromUtf8(file.readAll()).replace(QStringLiteral("export "), QString());
    const QStringList names{QStringLiteral("fence 9 KB"),        QStringLiteral("fence 20 KB"),
                            QStringLiteral("fence 100 KB"),      QStringLiteral("fence 900 KB"),
                            QStringLiteral("list 10,000 lines"), QStringLiteral("list 200,000 lines"),
                            QStringLiteral("paragraph 10 MB")};
    bool ok = true;
    for (const QString& name : names) {
        bool chosen = argc < 2;
        for (int i = 1; i < argc; ++i) chosen = chosen || name.contains(QString::fromLocal8Bit(argv[i]));
        if (chosen) ok = measure(name, generator, 5) && ok;
    }
    return ok ? 0 : 1;
}
