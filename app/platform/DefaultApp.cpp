/*
 * Registers the program as the desktop's application for Markdown files. makeDefault searches the
 * application folders for the desktop entry, writes the one built by desktopEntry into the first
 * folder when none is found, then runs one command per Markdown type through the runner it was
 * constructed with. The entry comes first because the commands refer to it by file name. The first
 * failure ends the sequence and nothing is rolled back: a later call finds the entry already
 * written and repeats the commands.
 */
#include "platform/DefaultApp.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>

#include "platform/ResourcePaths.h"

namespace {

constexpr int commandTimeoutMs = 15000;

// The scalable icon installed with the program, by its path so that a prefix outside the icon theme's
// folders still shows it; the theme name otherwise.
QString iconFor(const QString& desktopId) {
    const QString data = ResourcePaths::dataFolder();
    const QString installed = QStringLiteral("%1/../icons/hicolor/scalable/apps/%2.svg").arg(data, desktopId);
    // The canonical path drops the ".." and any symbolic links, so the entry holds a plain
    // absolute path.
    return !data.isEmpty() && QFileInfo(installed).isFile() ? QFileInfo(installed).canonicalFilePath() : desktopId;
}

}  // namespace

DefaultApp::DefaultApp(QString desktopId, QString executable, QStringList applicationFolders, CommandRunner runner)
    : desktopId_(std::move(desktopId)),
      executable_(std::move(executable)),
      applicationFolders_(std::move(applicationFolders)),
      runner_(std::move(runner)) {}

DefaultApp DefaultApp::forThisProgram() {
    // The writable folder must stay first, since makeDefault writes a missing entry to folder 0;
    // the check below keeps it from being listed twice.
    QStringList folders{QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        if (!folders.contains(folder)) folders.append(folder);
    }
    return DefaultApp(QGuiApplication::desktopFileName(), QCoreApplication::applicationFilePath(), folders);
}

QString DefaultApp::execArgument(const QString& path) {
    // Inside double quotes the format reserves " ` $ and \ (each escaped with a backslash); then the value
    // itself escapes every backslash once more, and a field code's % is doubled.
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    // Runs after the loop so that the backslashes added there are doubled too: a$b becomes a\$b
    // and then a\\$b, and a single backslash ends up as four.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QString DefaultApp::desktopEntry() const {
    // One arg call fills all three places in a single pass, so a "%2" inside an inserted value is
    // not taken for a place marker.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Quillory\n"
               "GenericName=Markdown Editor\n"
               "Comment=Write and preview Markdown documents\n"
               "Exec=%1 %F\n"
               "Icon=%2\n"
               "Terminal=false\n"
               "Categories=Utility;TextEditor;\n"
               "MimeType=%3;\n"
               "StartupWMClass=Quillory\n")
        .arg(execArgument(executable_), iconFor(desktopId_), markdownTypes.join(u';'));
}

QString DefaultApp::installedEntry() const {
    const QString fileName = desktopId_ + QStringLiteral(".desktop");
    for (const QString& folder : applicationFolders_) {
        if (QFileInfo(QDir(folder).filePath(fileName)).isFile()) return QDir(folder).filePath(fileName);
    }
    return QString();
}

std::optional<DefaultApp::Failure> DefaultApp::makeDefault() const {
    if (installedEntry().isEmpty()) {
        // value(0) gives an empty string for an empty list, and the isEmpty test then fails before
        // anything is created. The save file is only opened after mkpath has made its folder, and
        // commit puts the finished file in place, so a failed write leaves no partial entry.
        const QString folder = applicationFolders_.value(0);
        QSaveFile entry(QDir(folder).filePath(desktopId_ + QStringLiteral(".desktop")));
        if (folder.isEmpty() || !QDir().mkpath(folder) || !entry.open(QIODevice::WriteOnly) ||
            entry.write(desktopEntry().toUtf8()) < 0 || !entry.commit()) {
            return Failure{Failure::Kind::entryNotSaved, QDir::toNativeSeparators(folder), entry.errorString()};
        }
    }
    const QString program = QStringLiteral("xdg-mime");
    for (const QString& type : markdownTypes) {
        const CommandResult result = runner_(program, {QStringLiteral("default"), desktopId_ + ".desktop", type});
        if (!result.started) return Failure{Failure::Kind::commandNotStarted, program, result.output};
        if (result.exitCode != 0) {
            return Failure{Failure::Kind::commandFailed, program, result.output.trimmed(), result.exitCode};
        }
    }
    return std::nullopt;
}

DefaultApp::CommandResult DefaultApp::runCommand(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) return {false, -1, process.errorString()};
    // A command that overruns is killed and waited for, so no process is left behind. It counts as
    // started with exit code -1, which makeDefault reports as commandFailed with the output so
    // far; a crash below gives -1 as well.
    if (!process.waitForFinished(commandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {true, -1, QString::fromLocal8Bit(process.readAll())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {true, code, QString::fromLocal8Bit(process.readAll())};
}
