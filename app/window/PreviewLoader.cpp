#include "window/PreviewLoader.h"

#include <QLibrary>
#include <QOpenGLContext>

#include "platform/ResourcePaths.h"

// Exported by Qt GUI without a public declaration; Qt::AA_ShareOpenGLContexts has Qt GUI call it at start-up.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine looks for the global GL context when it loads and reads its format, even though the
// preview's module has it composite in software; without one it warns and later crashes. Qt makes that
// context at start-up when asked to, which costs every launch the GL driver. One never created costs
// nothing: the engine sees it is invalid and uses no GL.
void provideGlobalShareContext() {
    if (QOpenGLContext::globalShareContext()) return;
    qt_gl_set_global_share_context(new QOpenGLContext);  // kept for the process, as Qt keeps its own
}

}  // namespace

PreviewLoader::PreviewLoader(const QString& path) {
    provideGlobalShareContext();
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
        const QString path = ResourcePaths::previewModule(QStringLiteral(QUILLORY_PREVIEW_MODULE));
        PreviewLoader loaded(path);
        if (!loaded.make()) qWarning("The preview is not available: %s", qUtf8Printable(loaded.error()));
        return loaded;
    }();
    return loader;
}
