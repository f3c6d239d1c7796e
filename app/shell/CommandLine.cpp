#include "shell/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// The options QGuiApplication and QApplication read from the command line themselves.
const char* const toolkitOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",      "style",
    "stylesheet"};
const char* const toolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void addHidden(QCommandLineParser& parser, const char* name, bool takesValue) {
    QCommandLineOption option(QString::fromLatin1(name));
    if (takesValue) option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments, const QString& version) {
    const QString program = arguments.isEmpty() ? QStringLiteral("quillory") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // The toolkit's options are single-dash words ("-platform offscreen"), so every option is read that way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Quillory, a keyboard-first Markdown editor.\n"
        "Opens each PATH (a Markdown file, or a folder as a workspace); PATH:LINE opens a file at a line.\n"
        "A later launch hands its paths to the running Quillory and exits."));
    // Not addHelpOption(): its --help-all lists the toolkit's options, which only the application object knows.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  QStringLiteral("Displays this help and exits."));
    parser.addOption(help);
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Displays the version and exits."));
    parser.addOption(versionOption);
    parser.addPositionalArgument(QStringLiteral("PATH[:LINE]"), QStringLiteral("A file or folder to open."),
                                 QStringLiteral("[PATH[:LINE]…]"));
    // For packagers and the installation test: needs the toolkit (a display, or -platform offscreen).
    QCommandLineOption check(QStringLiteral("check-installation"));
    check.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(check);
    for (const char* name : toolkitOptionsWithValue) addHidden(parser, name, true);
    for (const char* name : toolkitFlags) addHidden(parser, name, false);

    CommandLine line;
    if (!parser.parse(arguments)) {
        line.error = QStringLiteral("%1: %2\nTry “%1 --help” for more information.\n").arg(program, parser.errorText());
        line.exitCode = usageError;
        return line;
    }
    if (parser.isSet(help)) {
        // The parser names the program after the application object, which does not exist yet: name it here.
        line.output = parser.helpText();
        const qsizetype usageEnd = line.output.indexOf(QStringLiteral(" [options]"));
        if (line.output.startsWith(QStringLiteral("Usage: ")) && usageEnd > 0) {
            line.output.replace(0, usageEnd, QStringLiteral("Usage: ") + program);
        }
        line.exitCode = 0;
    } else if (parser.isSet(versionOption)) {
        line.output = QStringLiteral("Quillory %1\n").arg(version);
        line.exitCode = 0;
    }
    line.paths = parser.positionalArguments();
    line.checkInstallation = parser.isSet(check);
    return line;
}
