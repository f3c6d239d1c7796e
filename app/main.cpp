// quillory [PATH[:LINE]]… — one process per user: a later launch hands its paths to the running one and exits.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <utility>

#include "document/FileWriter.h"
#include "document/JournalFolder.h"
#include "opening/MarkdownDocumentController.h"
#include "platform/MenuStyle.h"
#include "platform/ResourcePaths.h"
#include "quickpanel/QuickPanel.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/Localization.h"
#include "shell/OpenRequest.h"
#include "shell/SingleInstance.h"
#include "window/PreviewLoader.h"

namespace {

// Says where the program's files were found, one a line; 0 when every one is in place.
int checkInstallation() {
    const PreviewLoader& preview = PreviewLoader::shared();
    const QString page = ResourcePaths::previewPage();
    const QList<std::pair<QString, QString>> found{
        {QStringLiteral("preview module"), preview.make() ? QStringLiteral("loaded") : QString()},
        {QStringLiteral("preview page"), QFileInfo(page + QStringLiteral("/index.html")).isFile() ? page : QString()},
        {QStringLiteral("example (en)"), ResourcePaths::dataFile(QStringLiteral("example/example-en.md"))},
        {QStringLiteral("example (ko)"), ResourcePaths::dataFile(QStringLiteral("example/example-ko.md"))},
        {QStringLiteral("feedback (en)"), ResourcePaths::dataFile(QStringLiteral("feedback/feedback-en.md"))},
        {QStringLiteral("feedback (ko)"), ResourcePaths::dataFile(QStringLiteral("feedback/feedback-ko.md"))},
        {QStringLiteral("notices"), ResourcePaths::dataFile(QStringLiteral("Notices.txt"))},
    };
    int missing = 0;
    for (const auto& [what, where] : found) {
        std::printf("%s: %s\n", qPrintable(what), where.isEmpty() ? "MISSING" : qPrintable(where));
        if (where.isEmpty()) ++missing;
    }
    return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Before the application object, which needs a display: --help and --version answer without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = CommandLine::parse(arguments, QStringLiteral(QUILLORY_VERSION));
    if (line.exitCode) {
        std::fputs(line.output.toLocal8Bit().constData(), stdout);
        std::fputs(line.error.toLocal8Bit().constData(), stderr);
        return *line.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
    // Names the desktop entry: docks group the windows under it and the default-app command registers it.
    QApplication::setDesktopFileName(QStringLiteral(QUILLORY_DESKTOP_ID));
    QApplication::setStyle(new MenuStyle);

    if (line.checkInstallation) return checkInstallation();

    const QList<OpenRequest> requests = OpenRequest::parse(line.paths, QDir::currentPath());

    SingleInstance instance(SingleInstance::defaultFolder());
    // When the running instance does not take the paths, this launch opens them itself and says why.
    if (!instance.listen() && instance.handOver(requests)) return 0;
    if (!instance.errorString().isEmpty()) std::fprintf(stderr, "quillory: %s\n", qPrintable(instance.errorString()));

    Localization::install(QLocale::system());
    Application application;
    application.makeMenu();
    application.setDocumentController(&MarkdownDocumentController::shared());
    QuickPanel::install();
    FileWriter::ignoreFileSizeSignal();
    // Documents left unsaved by a crash come back before the ones asked for open.
    MarkdownDocumentController::shared().startJournal(JournalFolder::standardLocation());
    QObject::connect(&instance, &SingleInstance::requested, &application, &Application::open);
    application.open(requests);
    return QApplication::exec();
}
