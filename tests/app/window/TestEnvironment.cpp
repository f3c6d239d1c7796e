// Settings go to a fresh folder of their own, so tests neither read nor change the user's.
#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

#include <unistd.h>

namespace {
const bool configured = [] {
    const QString folder = QDir::temp().filePath(QStringLiteral("quillory-window-tests-%1").arg(getpid()));
    QDir(folder).removeRecursively();
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    return true;
}();
}  // namespace
