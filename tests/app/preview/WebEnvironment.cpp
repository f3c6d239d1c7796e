// Runs before the shared test main creates the QApplication: Chromium as root needs its sandbox
// off, the offscreen platform has no GPU, and the web engine shares the application's GL contexts.
// The page's scheme is registered as in the application, by the first preview's profile.
#include <QCoreApplication>

namespace {

const bool configured = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

}  // namespace
