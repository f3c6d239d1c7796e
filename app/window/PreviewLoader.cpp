#include "window/PreviewLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>

// Exported by Qt GUI without a public declaration; Qt::AA_ShareOpenGLContexts has Qt GUI call it at start-up.
// Widgets that draw with GL share with this context whether or not the attribute is set.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine draws through GL contexts shared with one global context, which it expects to exist when
// it loads. Qt makes that context at start-up when asked to, which costs every launch the GL driver; made
// here, before the engine loads and before any window uses GL, only a window with a preview pays for it.
void shareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext;  // kept for the process, as Qt keeps its own
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;  // the engine draws without GL then
        return;
    }
    qt_gl_set_global_share_context(context);
}

}  // namespace

PreviewLoader::PreviewLoader(const QString& path) {
    shareOpenGLContexts();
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
