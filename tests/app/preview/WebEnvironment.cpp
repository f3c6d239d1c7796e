// Runs before the shared test main creates the QApplication: Chromium as root needs its sandbox off.
// The engine is configured and the page's scheme registered as in the application, by the first
// preview's profile.
#include <QByteArray>

namespace {

const bool configured = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

}  // namespace
