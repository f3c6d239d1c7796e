// Peak memory while opening an N-byte file, above an empty window: the file is read off the UI thread, decoded where
// it was read and handed to the source view, whose copy is made once the string has let go of its own. Budget: 4 × N.
// Each size runs in a process of its own (the peak of a process only grows):
//
//     bench_open_memory            runs every size, each in a child process
//     bench_open_memory MB KIND    one size: KIND is "ascii" or "korean"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "document/MarkdownDocument.h"
#include "opening/MarkdownDocumentController.h"
#include "shell/Alerts.h"
#include "shell/Settings.h"
#include "source/SourceView.h"
#include "window/EditorWindow.h"

namespace {

constexpr double budget = 4.0;

// VmRSS or VmHWM of this process, in bytes.
qint64 memory(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 600'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int measure(qint64 megabytes, bool korean) {
    Settings::make().setValue(QStringLiteral("mode"), 0);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("large.md"));
    {
        const QByteArray block =
            korean ? QByteArray("## 제목과 본문\n한국어 문장이 이어지는 긴 문단입니다. 줄이 바뀝니다.\n\n")
                   : QByteArray("## A heading\nA line of prose with **strong** words, long enough.\n\n");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        const QByteArray chunk = block.repeated(1024 * 1024 / block.size());  // whole blocks: UTF-8 stays whole
        while (out.size() + chunk.size() <= megabytes * 1024 * 1024) out.write(chunk);
    }
    const qint64 size = QFileInfo(file).size();
    Alerts::capture(
        [](const QString& message, const QString& detail) {
            std::printf("%s %s\n", qPrintable(message), qPrintable(detail));
            std::exit(2);
        },
        {});
    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    EditorWindow* empty = controller.createEditor();
    empty->present();
    empty->text()->insert(QStringLiteral("x"));  // not replaced by the file
    QCoreApplication::processEvents();
    resetPeak();
    const qint64 baseline = memory("VmRSS:");

    controller.openFile(QUrl::fromLocalFile(file), empty, std::nullopt);
    waitFor([&] { return controller.documents().size() == 2 && EditorWindow::find(*controller.documents()[1]); });
    EditorWindow* editor = EditorWindow::find(*controller.documents()[1]);
    waitFor([&] { return editor->text()->textLength() > 0; });
    QCoreApplication::processEvents();
    const qint64 peak = memory("VmHWM:") - baseline;
    const double ratio = double(peak) / double(size);
    std::printf("%-8s %6lld MB  peak above the empty window %8.1f MB  = %.2f × N  (budget %.0f × N)  %s\n",
                korean ? "korean" : "ascii", static_cast<long long>(megabytes), double(peak) / 1024 / 1024, ratio,
                budget, ratio <= budget ? "ok" : "OVER BUDGET");
    std::fflush(stdout);
    return ratio <= budget ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (argc == 3) {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quillory bench"));
        return measure(QByteArray(argv[1]).toLongLong(), QByteArray(argv[2]) == "korean");
    }
    QCoreApplication application(argc, argv);
    int failures = 0;
    for (const char* kind : {"ascii", "korean"})
        for (const char* megabytes : {"16", "128", "500"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(megabytes), QString::fromLatin1(kind)});
            child.waitForFinished(-1);
            failures += child.exitCode() != 0;
        }
    return failures == 0 ? 0 : 1;
}
