/*
 * Takes a file's identity from stat and carries it through JSON and back. A path goes through stat
 * to the four fields; toJson and fromJson must agree on the same four keys and on decimal text.
 */
#include "document/FileIdentity.h"

#include <sys/stat.h>

#include <QFile>

namespace {
// A missing key or a value that is not a string reads as empty text, which does not parse and so
// gives none.
std::optional<quint64> number(const QJsonObject& object, const char* key) {
    bool ok = false;
    const quint64 value = object.value(QLatin1String(key)).toString().toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}
}  // namespace

FileIdentity FileIdentity::of(const struct stat& status) {
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return {static_cast<qint64>(status.st_size),
            static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            static_cast<quint64>(status.st_ino), static_cast<quint64>(status.st_dev)};
}

std::optional<FileIdentity> FileIdentity::ofPath(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return of(status);
}

QJsonObject FileIdentity::toJson() const {
    return {{QStringLiteral("size"), QString::number(size)},
            {QStringLiteral("modified"), QString::number(modifiedNanoseconds)},
            {QStringLiteral("inode"), QString::number(inode)},
            {QStringLiteral("device"), QString::number(device)}};
}

std::optional<FileIdentity> FileIdentity::fromJson(const QJsonObject& object) {
    const auto size = number(object, "size");
    const auto modified = number(object, "modified");
    const auto inode = number(object, "inode");
    const auto device = number(object, "device");
    // One unreadable field voids the whole identity, so no default zero passes for a real value.
    if (!size || !modified || !inode || !device) return std::nullopt;
    return FileIdentity{static_cast<qint64>(*size), static_cast<qint64>(*modified), *inode, *device};
}
