// A file handed to the running instance by a later launch, as a person meets it: from the hand-over until the
// file's text is painted in its window, and a second of quiet after. Three files that once held the UI thread for
// seconds: a single line of 5 MB, 20,000,000 empty lines and 100 MB of Markdown notes. For each it prints the longest
// stall of the UI thread (the longest gap between the ticks of a 1 ms timer; budget 100 ms), the time until the text
// was painted, and the slowest answer to the launches made every 100 ms meanwhile (each a launch of its own through
// the real socket, from a thread of the benchmark; a launch waits 2 s before it opens a window of its own, so every
// answer must come within 2 s).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; names of cases ("line", "empty", "notes") pick some.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "UiThreadProbe.h"
#include "document/MarkdownDocument.h"
#include "document/MarkdownDocumentController.h"
#include "quickpanel/QuickPanel.h"
#include "shell/Alerts.h"
#include "shell/Application.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"

namespace {

constexpr double stallBudget = 100;
constexpr double answerBudget = 2000;

struct Case {
    const char* name;
    const char* what;
    QByteArray (*make)();
};

QByteArray singleLine() {
    const QByteArray words("words of one very long line with **strong** text and `code` ");
    return words.repeated(5 * 1024 * 1024 / words.size() + 1).left(5 * 1024 * 1024);
}

QByteArray emptyLines() { return QByteArray(20'000'000, '\n'); }

QByteArray notes() {
    const QByteArray block(
        "## A heading with `code`\n\nSome prose with **strong words** and a [link](https://example.com/page), long "
        "enough to wrap on a narrow window like a real paragraph of notes does.\n\n- an item\n- [ ] a task\n\n");
    return block.repeated(100 * 1024 * 1024 / block.size() + 1);
}

const Case cases[] = {
    {"line", "5 MB on one line", singleLine},
    {"empty", "20,000,000 empty lines", emptyLines},
    {"notes", "100 MB of Markdown", notes},
};

// Launches with nothing to open, one every 100 ms from a thread of their own, until stopped: the slowest answer
// and whether each was answered at all.
class Launches {
public:
    explicit Launches(const QString& folder)
        : thread_([this, folder] {
              while (!stop_) {
                  SingleInstance launch(folder);
                  QElapsedTimer clock;
                  clock.start();
                  const bool answered = launch.handOver({});
                  slowest_ = std::max<qint64>(slowest_, clock.elapsed());
                  if (!answered) ++unanswered_;
                  ++count_;
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
          }) {}
    ~Launches() { finish(); }
    void finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    qint64 slowest() const { return slowest_; }
    int unanswered() const { return unanswered_; }
    int count() const { return count_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<qint64> slowest_{0};
    std::atomic<int> unanswered_{0};
    std::atomic<int> count_{0};
    std::thread thread_;
};

// Counts the source view's paints once the whole text is in it.
class PaintWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && ready && ready()) ++paints;
        return QObject::eventFilter(watched, event);
    }
    std::function<bool()> ready;
    int paints = 0;
};

bool measure(const Case& c, const QString& socketFolder, const QString& fileFolder) {
    const QString file = fileFolder + QStringLiteral("/") + QString::fromLatin1(c.name) + QStringLiteral(".md");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(c.make()) < 0) return false;
    }
    // Written to the disk before the clock starts: the writing is the benchmark's, not the opening's.
    ::sync();
    const qint64 size = QFile(file).size();
    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    EditorWindow* untitled = controller.createEditor();
    untitled->window()->resize(1000, 800);
    untitled->present();
    runFor(300);

    StallProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> handedOver{false};
    std::thread first([&] { handedOver = SingleInstance(socketFolder).handOver({{file, std::nullopt}}); });
    Launches launches(socketFolder);
    PaintWatch watch;
    EditorWindow* editor = nullptr;
    const bool painted = runUntil(
        [&] {
            if (!editor) {
                for (MarkdownDocument* document : controller.documents())
                    if (document->fileURL() == QUrl::fromLocalFile(file) && document->windowController()) {
                        editor = document->windowController();
                        watch.ready = [editor, size] { return editor->text()->length() == size; };
                        editor->text()->viewport()->installEventFilter(&watch);
                    }
            }
            return watch.paints > 0;
        },
        120'000);
    const qint64 shown = clock.elapsed();
    runFor(1000);
    launches.finish();
    first.join();
    const double stall = probe.stop();

    const bool ok = painted && handedOver && launches.unanswered() == 0 && stall <= stallBudget &&
                    double(launches.slowest()) <= answerBudget;
    std::printf("%-24s %10.0f %10lld %10lld %6d/%-6d %s%s\n", c.what, stall, static_cast<long long>(shown),
                static_cast<long long>(launches.slowest()), launches.count() - launches.unanswered(), launches.count(),
                painted ? "" : "NOT SHOWN ", ok ? "ok" : "OVER BUDGET");
    std::fflush(stdout);
    if (editor) editor->text()->viewport()->removeEventFilter(&watch);
    controller.closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(file);
    return ok;
}

// The offscreen platform warns at every raise of a window, which each launch asks for.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory bench"));
    Settings::make().setValue(QStringLiteral("mode"), 0);
    Alerts::capture(
        [](const QString& message, const QString& detail) {
            std::printf("alert: %s %s\n", qPrintable(message), qPrintable(detail));
        },
        {});

    QTemporaryDir socketFolder;  // private, as the runtime folder is
    QTemporaryDir fileFolder;
    SingleInstance instance(socketFolder.path());
    if (!instance.listen() || !instance.errorString().isEmpty()) {
        std::printf("cannot listen: %s\n", qPrintable(instance.errorString()));
        return 2;
    }
    Application application;
    application.makeMenu();
    application.setDocumentController(&MarkdownDocumentController::shared());
    QuickPanel::install(application);
    QObject::connect(&instance, &SingleInstance::requested, &application, &Application::open);

    const QStringList wanted = QCoreApplication::arguments().mid(1);
    std::printf("%-24s %10s %10s %10s %13s\n", "opening a hand-over", "stall ms", "shown ms", "answer ms", "answered");
    std::printf("%-24s %10.0f %10s %10.0f\n", "budget", stallBudget, "", answerBudget);
    bool ok = true;
    for (const Case& c : cases)
        if (wanted.isEmpty() || wanted.contains(QLatin1String(c.name)))
            ok = measure(c, socketFolder.path(), fileFolder.path()) && ok;
    return ok ? 0 : 1;
}
