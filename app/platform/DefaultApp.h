#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Makes this program the desktop's default application for Markdown files, the freedesktop way: the
// program's desktop entry must be where the desktop looks for applications (it is written for the user
// when no folder holds it, as for a program run from its build folder or an unusual prefix), and
// `xdg-mime default` records it as the default for the Markdown types.
class DefaultApp {
public:
    struct CommandResult {
        bool started = false;  // false when the program could not be run at all
        int exitCode = 0;
        QString output;  // what it wrote to its error and standard output, or why it did not start
    };
    using CommandRunner = std::function<CommandResult(const QString& program, const QStringList& arguments)>;

    // What went wrong, for the caller to put in words.
    struct Failure {
        enum class Kind {
            entryNotSaved,      // `subject` is the folder, `detail` the system's reason
            commandNotStarted,  // `subject` is the command, `detail` the system's reason
            commandFailed,      // `subject` is the command, `detail` its output
        };
        Kind kind;
        QString subject;
        QString detail;
        int exitCode = 0;  // of a failed command; -1 when it crashed or did not finish in time
    };

    static inline const QStringList markdownTypes{QStringLiteral("text/markdown"), QStringLiteral("text/x-markdown")};

    // `desktopId` is the entry's file name without ".desktop"; `applicationFolders` are the folders the
    // desktop searches for entries, the user's own (where a missing entry is written) first.
    DefaultApp(QString desktopId, QString executable, QStringList applicationFolders,
               CommandRunner runner = runCommand);

    // The running program under its desktop file name, with the desktop's folders and the real xdg-mime.
    static DefaultApp forThisProgram();

    // Installs the entry when missing and makes it the default for every Markdown type; none on success.
    std::optional<Failure> makeDefault() const;

    // The entry written for the user: the program at its own path, for Markdown files.
    QString desktopEntry() const;
    // `path` as one argument of an Exec key: quoted, with the characters the format reserves escaped.
    static QString execArgument(const QString& path);

    // Runs `program` and waits for it (a few seconds at most: xdg-mime is a short script).
    static CommandResult runCommand(const QString& program, const QStringList& arguments);

private:
    QString installedEntry() const;

    QString desktopId_;
    QString executable_;
    QStringList applicationFolders_;
    CommandRunner runner_;
};
