// Runs before the shared test main creates the QApplication: Chromium as root needs its sandbox
// off, the offscreen platform has no GPU, and the page's URL scheme must be registered first.
#include "preview/PreviewScheme.h"

#include <QCoreApplication>

namespace {

const bool configured = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    PreviewScheme::registerScheme();
    return true;
}();

}  // namespace
