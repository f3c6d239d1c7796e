#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Where the program finds the files it ships, relative to its own executable so that one build works
// wherever it is installed. The install layout is bin/quillory, lib/quillory/preview/ (the preview module) and
// share/quillory/ (the page, templates, notices); the build tree mirrors it with app/quillory beside its
// module and share/quillory/ next to app/, which the tests and benchmarks, one folder deeper, find too.
// Header-only: the preview module, which links none of the application library, asks it as well.
class ResourcePaths {
public:
    // share/quillory of this installation or build tree; empty when there is none.
    static QString dataFolder() {
        const QDir executable(QCoreApplication::applicationDirPath());
        for (const char* relative : {"../share/quillory", "../../share/quillory"}) {
            const QFileInfo folder(executable.filePath(QLatin1String(relative)));
            if (folder.isDir()) return folder.canonicalFilePath();
        }
        return QString();
    }

    // A file of the data folder ("example/example-en.md", "Notices.txt"); empty when it is missing.
    static QString dataFile(const QString& relativePath) {
        const QString folder = dataFolder();
        if (folder.isEmpty()) return QString();
        const QFileInfo file(QDir(folder).filePath(relativePath));
        return file.isFile() ? file.filePath() : QString();
    }

    // The bundled preview page's folder; empty when it is missing.
    static QString previewPage() {
        const QString folder = dataFolder();
        return folder.isEmpty() || !QFileInfo(folder + QStringLiteral("/page")).isDir()
                   ? QString()
                   : folder + QStringLiteral("/page");
    }

    // The preview module named `fileName`: installed under lib/quillory/preview, in the build tree beside the
    // executable. The installed place when neither exists, so that the error names where it belongs.
    static QString previewModule(const QString& fileName) {
        const QDir executable(QCoreApplication::applicationDirPath());
        const QStringList candidates{executable.filePath(QStringLiteral("../lib/quillory/preview/") + fileName),
                                     executable.filePath(fileName)};
        for (const QString& candidate : candidates) {
            if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
        }
        return QDir::cleanPath(candidates.first());
    }
};
