#include "window/PreviewLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

PreviewLoader::PreviewLoader(const QString& path) {
    // Unloading is never asked for: the QLibrary going out of scope leaves the module loaded.
    QLibrary library(path);
    if (!library.load()) {
        error_ = library.errorString();
        return;
    }
    make_ = reinterpret_cast<MakePreview*>(library.resolve(makePreviewSymbol));
    if (!make_) error_ = library.errorString();
}

const PreviewLoader& PreviewLoader::shared() {
    static const PreviewLoader loader = [] {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QUILLORY_PREVIEW_MODULE));
        PreviewLoader loaded(path);
        if (!loaded.make()) qWarning("The preview is not available: %s", qUtf8Printable(loaded.error()));
        return loaded;
    }();
    return loader;
}
