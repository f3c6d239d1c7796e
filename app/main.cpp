// quillory [PATH[:LINE]]… — one process per user: a later launch hands its paths to the running one and exits.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <cstdio>

#include "document/MarkdownDocumentController.h"
#include "platform/MenuStyle.h"
#include "quickpanel/QuickPanel.h"
#include "shell/Application.h"
#include "shell/Localization.h"
#include "shell/OpenRequest.h"
#include "shell/SingleInstance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
    QApplication::setStyle(new MenuStyle);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A keyboard-first Markdown editor."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("paths"),
                                 QStringLiteral("Files or folders to open; PATH:LINE opens a file at a line."),
                                 QStringLiteral("[PATH[:LINE]…]"));
    parser.process(app);
    const QList<OpenRequest> requests = OpenRequest::parse(parser.positionalArguments(), QDir::currentPath());

    SingleInstance instance(SingleInstance::defaultFolder());
    // When the running instance does not take the paths, this launch opens them itself and says why.
    if (!instance.listen() && instance.handOver(requests)) return 0;
    if (!instance.errorString().isEmpty()) std::fprintf(stderr, "quillory: %s\n", qPrintable(instance.errorString()));

    Localization::install(QLocale::system());
    Application application;
    application.makeMenu();
    application.setDocumentController(&MarkdownDocumentController::shared());
    QuickPanel::install(application);
    QObject::connect(&instance, &SingleInstance::requested, &application, &Application::open);
    application.open(requests);
    return QApplication::exec();
}
