#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// `quillory [OPTION]… [PATH[:LINE]]…`, read before the application object exists, so that --help, --version
// and a mistyped option answer on a terminal without a display.
struct CommandLine {
    // Usage errors end the process with this code, as command-line tools do.
    static constexpr int usageError = 2;

    // `arguments` as the process got them, the program first; `version` is what --version shows. The
    // toolkit's own options (-platform, -style, …) are accepted and left for the application object to take.
    static CommandLine parse(const QStringList& arguments, const QString& version);

    QStringList paths;               // the positional arguments, as given
    bool checkInstallation = false;  // --check-installation: report where the program's files are, then exit
    std::optional<int> exitCode;     // set when the process ends here, after printing `output` and `error`
    QString output;                  // for standard output: help or version
    QString error;                   // for standard error: what was wrong and where to look
};
