// quillory [PATH[:LINE]]… — one process per user: a later launch hands its paths to the running one and exits.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QPlainTextEdit>

#include "platform/MenuStyle.h"
#include "shell/Application.h"
#include "shell/DocumentController.h"
#include "shell/Localization.h"
#include "shell/OpenRequest.h"
#include "shell/SingleInstance.h"

namespace {

// Shows each document as a plain window until the editor windows take over opening.
class StandInDocumentController final : public DocumentController {
public:
    explicit StandInDocumentController(Application& application) : application_(application) {}

    void openURLs(const QList<QUrl>& urls) override {
        for (const QUrl& url : urls) openFile(url, std::nullopt);
    }
    void openFile(const QUrl& url, std::optional<int>) override {
        QFile file(url.toLocalFile());
        show(QFileInfo(file).fileName(), file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "");
    }
    void newUntitledDocument() override { show(Localization::text("Untitled"), {}); }
    QList<QUrl> recentDocuments() const override { return {}; }
    void clearRecentDocuments() override {}

    bool respondsTo(const QString&) const override { return false; }
    void perform(QAction*) override {}

private:
    void show(const QString& title, const QString& text) {
        auto* window = new QMainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(title);
        window->setMenuBar(application_.makeMenuBar(window));
        auto* editor = new QPlainTextEdit(text, window);
        window->setCentralWidget(editor);
        window->resize(900, 640);
        window->show();
        window->activateWindow();
        editor->setFocus();
    }

    Application& application_;
};

}  // namespace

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

    SingleInstance instance(SingleInstance::defaultSocketName());
    // When the running instance does not take the paths, this launch opens them itself.
    if (!instance.listen() && instance.handOver(requests)) return 0;

    Localization::install(QLocale::system());
    Application application;
    application.makeMenu();
    StandInDocumentController documents(application);
    application.setDocumentController(&documents);
    QObject::connect(&instance, &SingleInstance::requested, &application, &Application::open);
    application.open(requests);
    return QApplication::exec();
}
