// The UI thread's share of the commands that read the whole document, on a 10 MB Markdown document (the one of
// bench/preview/document.mjs) in a shown editor window, offscreen. Each command runs from its trigger until its
// result shows (the find bar's count, the outline's menu, the caret on the next heading, the statistics alert); the
// figure is the longest stall of the UI thread meanwhile (the longest gap between the ticks of a 1 ms timer),
// printed (the median and the worst of five runs, and the median time until shown) beside the budget of a frame, 16 ms.
// "after an edit" runs follow a one-character edit, so that nothing computed for an earlier text can answer; the others
// repeat the command on an unchanged text. One run.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "UiThreadProbe.h"
#include "document/MarkdownDocument.h"
#include "opening/MarkdownDocumentController.h"
#include "shell/Alerts.h"
#include "source/FindBar.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "window/PreviewLifecycle.h"
#include "window/TabGroupWindow.h"
#include "window/TextCommands.h"
#include "window/UnavailablePreview.h"

namespace {

constexpr qsizetype documentSize = 10'000'000;
constexpr double frame = 16;
constexpr int runs = 5;

// bench/preview/document.mjs's documentOf(size), line for line.
QString documentOf(qsizetype size) {
    QString all;
    all.reserve(size + 1024);
    for (int i = 0; all.size() < size; ++i) {
        const QString n = QString::number(i);
        if (i > 0) all += u'\n';
        all +=
            QStringLiteral("## Section ") + n + QStringLiteral("\n\nParagraph ") + n +
            QStringLiteral(" has *emphasis*, **strong text**, `code`, a [link](https://example.org/") + n +
            QStringLiteral(") and\na second line with ~~strike~~ and an autolink www.example.com/") + n +
            QStringLiteral(" to keep the parser busy.\n\n- item ") + n + QStringLiteral(" one\n- item ") + n +
            QStringLiteral(" two with **bold**\n- [ ] task ") + n + QStringLiteral("\n- [x] done ") + n +
            QStringLiteral("\n\n```js\nfunction f") + n +
            QStringLiteral("(a, b) {\n    return a + b; // sum\n}\n```\n\n| Name | Value |\n|------|------:|\n| row ") +
            n + QStringLiteral(" | ") + QString::number(i * 3) + QStringLiteral(" |\n\n> A quote in section ") + n +
            QStringLiteral(", with _emphasis_.\n");
    }
    all.truncate(size);
    return all;
}

struct Figures {
    std::vector<double> stalls;
    std::vector<double> latencies;
    bool delivered = true;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs `command` until `shown` holds, `runs` times, with `prepare` before each run (untimed).
Figures measure(const std::function<void()>& prepare, const std::function<void()>& command,
                const std::function<bool()>& shown) {
    Figures figures;
    StallProbe probe;
    for (int run = 0; run < runs; ++run) {
        prepare();
        runFor(50);
        QElapsedTimer clock;
        probe.start();
        clock.start();
        command();
        figures.delivered = runUntil(shown, 10000) && figures.delivered;
        figures.latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
        figures.stalls.push_back(probe.stop());
    }
    return figures;
}

void print(const char* name, const Figures& figures) {
    const double stall = median(figures.stalls);
    const double worst = *std::max_element(figures.stalls.begin(), figures.stalls.end());
    const char* verdict = !figures.delivered ? "NOT SHOWN" : stall <= frame ? "ok" : "OVER BUDGET";
    std::printf("%-34s %10.1f %10.1f %10.1f %10.0f  %s\n", name, stall, worst, median(figures.latencies), frame,
                verdict);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    // No page: the preview is not what is measured.
    PreviewLifecycle::setFactory(
        [](PreviewHost& host) { return std::make_unique<UnavailablePreview>(*host.reader()); });
    Alerts::capture([](const QString&, const QString&) {}, [](const QString&) { return Alerts::SaveChoice::discard; });
    QString alerted;
    Alerts::captureInformation([&](const QString&, const QString& detail) { alerted = detail; }, [] {});

    const QString document = documentOf(documentSize);
    MarkdownDocument* owner = MarkdownDocumentController::shared().makeUntitledDocument();
    EditorWindow::attach(*owner, std::make_unique<EditorWindow>(document));
    EditorWindow* editor = EditorWindow::find(*owner);
    editor->present();
    editor->window()->tabGroup()->activateWindow();
    editor->loadPendingText();
    runFor(500);
    SourceView& source = *editor->text();
    std::printf("10 MB document: %lld UTF-16 units\n", static_cast<long long>(source.textLength()));

    // One character typed and taken back at the end of the text: a new revision, the same text.
    bool added = false;
    const auto edit = [&] {
        const qint64 end = source.textLength();
        if (added)
            source.replaceText({end - 1, 1}, QString(), {end - 1, 0}, false);
        else
            source.replaceText({end, 0}, QStringLiteral(" "), {end + 1, 0}, false);
        added = !added;
        runFor(100);
    };
    const auto unchanged = [] {};

    // The find bar: one keystroke that changes the query, until its count shows.
    source.findText(FindAction::showFind);
    FindBar& bar = source.findBar();
    QLineEdit* field = bar.findChild<QLineEdit*>();
    QLabel* count = nullptr;
    for (QLabel* label : bar.findChildren<QLabel*>()) count = label;
    bool longer = false;
    const auto keystroke = [&] {
        QKeyEvent key(QEvent::KeyPress, longer ? Qt::Key_Backspace : Qt::Key_2, Qt::NoModifier,
                      longer ? QString() : QStringLiteral("2"));
        QApplication::sendEvent(field, &key);
        longer = !longer;
    };
    bar.setQuery(QStringLiteral("item 1"));
    runFor(500);
    const auto countText = [&](const QString& query) {
        qint64 found = 0;
        for (qsizetype at = document.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
             at = document.indexOf(query, at + query.size(), Qt::CaseInsensitive))
            ++found;
        return QStringLiteral("%1 matches").arg(found);
    };
    const QString longCount = countText(QStringLiteral("item 12"));
    const QString shortCount = countText(QStringLiteral("item 1"));
    const Figures find = measure(unchanged, keystroke, [&] {
        return count->text() == (longer ? longCount : shortCount) && field->text().size() == (longer ? 7 : 6);
    });
    if (!find.delivered)
        std::printf("find bar shows \"%s\" for \"%s\", not \"%s\"\n", qPrintable(count->text()),
                    qPrintable(field->text()), qPrintable(longer ? longCount : shortCount));
    bar.dismiss();
    runFor(200);

    // The outline: the menu popped up under the header's button.
    const auto outline = [&] { editor->outline(); };
    const auto popped = [] { return QApplication::activePopupWidget() != nullptr; };
    const auto closePopup = [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        runFor(100);
    };
    const Figures outlineEdited = measure(
        [&] {
            closePopup();
            edit();
        },
        outline, popped);
    const Figures outlineAgain = measure(closePopup, outline, popped);
    closePopup();

    // Next heading, from the middle of the text: the caret moves to the next heading's line.
    const qint64 middle = source.textLength() / 2;
    const qint64 nextHeading = document.indexOf(QStringLiteral("\n## Section"), middle) + 1;
    const auto fromMiddle = [&] { source.selectRanges({{middle, 0}}); };
    const auto next = [&] { editor->commands().navigate(true, true); };
    const auto landed = [&] { return source.primarySelection().location == nextHeading; };
    const Figures headingEdited = measure(
        [&] {
            edit();
            fromMiddle();
        },
        next, landed);
    const Figures headingAgain = measure(fromMiddle, next, landed);
    const qint64 nextTask = document.indexOf(QStringLiteral("- [ ] task"), middle);
    const Figures taskEdited = measure(
        [&] {
            edit();
            fromMiddle();
        },
        [&] { editor->commands().navigate(false, true); },
        [&] { return source.primarySelection().location == nextTask; });

    // Statistics: the alert shows.
    const auto statistics = [&] { editor->commands().showStatistics(editor->window()); };
    const auto alertedNow = [&] { return !alerted.isEmpty(); };
    const Figures statisticsEdited = measure(
        [&] {
            alerted.clear();
            edit();
        },
        statistics, alertedNow);
    const Figures statisticsAgain = measure([&] { alerted.clear(); }, statistics, alertedNow);

    std::printf("\n%-34s %10s %10s %10s %10s\n", "UI thread at 10 MB (5 runs)", "stall ms", "worst ms", "shown ms",
                "budget");
    print("find bar: a keystroke in the query", find);
    print("outline menu, after an edit", outlineEdited);
    print("outline menu, again", outlineAgain);
    print("next heading, after an edit", headingEdited);
    print("next heading, again", headingAgain);
    print("next task, after an edit", taskEdited);
    print("statistics, after an edit", statisticsEdited);
    print("statistics, again", statisticsAgain);
    std::printf("(statistics: %s)\n", qPrintable(alerted));

    MarkdownDocumentController::shared().closeAll();
    runFor(100);
    return 0;
}
