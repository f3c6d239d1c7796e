/*
 * Turns a SaveRecord into bytes and back. The form is a fixed first line, one line of compact JSON
 * and one line with the SHA-256 of that JSON in hex. decode() checks them in that order and hands
 * out a record only when each field is present and readable, so a caller does not get a partly
 * filled one.
 */
#include "document/SaveRecord.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

namespace {
constexpr QByteArrayView magic = "Quillory save in place 1\n";
// The order has to match the enumerators of Phase: encode() uses the phase as an index here, and
// decode() casts the index found back. "writing" is at index 1 and becomes the Phase of value 1.
constexpr std::array<const char*, 3> phases = {"copying", "writing", "written"};

QByteArray checksum(QByteArrayView json) { return QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex(); }

// Paths are bytes, not always UTF-8: percent-encoded, they come back exactly.
QString path(const QByteArray& bytes) { return QString::fromLatin1(bytes.toPercentEncoding("/")); }
QByteArray path(const QJsonValue& value) { return QByteArray::fromPercentEncoding(value.toString().toLatin1()); }

// Numbers as text: JSON's doubles would round nanoseconds.
QString number(qint64 value) { return QString::number(value); }
// The whole text has to be a number: "12x", or the empty text of a missing field, gives nullopt
// and not 0, so that decode() can tell a missing value from a real zero.
std::optional<qint64> number(const QJsonValue& value) {
    bool ok = false;
    const qint64 result = value.toString().toLongLong(&ok);
    return ok ? std::optional(result) : std::nullopt;
}
std::optional<quint64> unsignedNumber(const QJsonValue& value) {
    bool ok = false;
    const quint64 result = value.toString().toULongLong(&ok);
    return ok ? std::optional(result) : std::nullopt;
}
}  // namespace

QByteArray SaveRecord::encode() const {
    const QJsonObject fields{{QStringLiteral("phase"), QLatin1String(phases[static_cast<size_t>(phase)])},
                             {QStringLiteral("target"), path(target)},
                             {QStringLiteral("device"), QString::number(device)},
                             {QStringLiteral("inode"), QString::number(inode)},
                             {QStringLiteral("backup"), path(backup)},
                             {QStringLiteral("size"), number(size)},
                             {QStringLiteral("accessed"), number(accessedNanoseconds)},
                             {QStringLiteral("modified"), number(modifiedNanoseconds)}};
    const QByteArray json = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    // Compact JSON holds no raw line break, which lets decode() split the lines at '\n'.
    return magic.toByteArray() + json + '\n' + checksum(json) + '\n';
}

std::optional<SaveRecord> SaveRecord::decode(const QByteArray& bytes) {
    if (!bytes.startsWith(magic) || !bytes.endsWith('\n')) return std::nullopt;
    // The last '\n' is cut off first; otherwise split() would yield a third, empty part and the
    // count of two would fail.
    const QList<QByteArray> lines = bytes.mid(magic.size()).chopped(1).split('\n');
    if (lines.size() != 2 || checksum(lines[0]) != lines[1]) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(lines[0], &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) return std::nullopt;
    const QJsonObject fields = json.object();

    SaveRecord record;
    const QString phase = fields.value(QStringLiteral("phase")).toString();
    const auto known = std::find_if(phases.begin(), phases.end(), [&](const char* name) { return phase == name; });
    if (known == phases.end()) return std::nullopt;
    record.phase = static_cast<Phase>(known - phases.begin());
    record.target = path(fields.value(QStringLiteral("target")));
    record.backup = path(fields.value(QStringLiteral("backup")));
    const auto device = unsignedNumber(fields.value(QStringLiteral("device")));
    const auto inode = unsignedNumber(fields.value(QStringLiteral("inode")));
    const auto size = number(fields.value(QStringLiteral("size")));
    const auto accessed = number(fields.value(QStringLiteral("accessed")));
    const auto modified = number(fields.value(QStringLiteral("modified")));
    // The numbers are tested for presence, not value: a size of 0 passes, while an empty path is
    // refused.
    if (record.target.isEmpty() || record.backup.isEmpty() || !device || !inode || !size || !accessed || !modified)
        return std::nullopt;
    record.device = *device;
    record.inode = *inode;
    record.size = *size;
    record.accessedNanoseconds = *accessed;
    record.modifiedNanoseconds = *modified;
    return record;
}
