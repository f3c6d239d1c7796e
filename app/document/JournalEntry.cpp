/*
 * Turns a journal entry into bytes and back. decode checks the parts in the order encode wrote
 * them and gives up at the first misfit, so a caller gets a whole entry or none. Both share the
 * magic line and the checksum, so changing either makes entries already on disk unreadable.
 */
#include "document/JournalEntry.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr QByteArrayView magic = "Quillory recovery journal 1\n";

// Recognises damage, not tampering: the folder is private to its user.
QByteArray checksum(QByteArrayView text) { return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex(); }
}  // namespace

QByteArray JournalEntry::encode() const {
    // As strings, the 64-bit caret and length do not depend on how JSON carries large numbers.
    QJsonObject fields{{QStringLiteral("path"), path},
                       {QStringLiteral("caret"), QString::number(caret)},
                       {QStringLiteral("mode"), mode},
                       {QStringLiteral("bom"), bom},
                       {QStringLiteral("length"), QString::number(text.size())},
                       {QStringLiteral("sha256"), QString::fromLatin1(checksum(text))}};
    if (base) fields.insert(QStringLiteral("base"), base->toJson());
    QByteArray bytes = magic.toByteArray();
    // Compact JSON has no line breaks and escapes one inside a path, so the next newline ends the
    // header.
    bytes += QJsonDocument(fields).toJson(QJsonDocument::Compact);
    bytes += '\n';
    bytes += text;
    return bytes;
}

std::optional<JournalEntry> JournalEntry::decode(const QByteArray& bytes) {
    if (!bytes.startsWith(magic)) return std::nullopt;
    const qsizetype lineEnd = bytes.indexOf('\n', magic.size());
    if (lineEnd < 0) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(magic.size(), lineEnd - magic.size()), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) return std::nullopt;
    const QJsonObject fields = json.object();
    bool ok = false;
    const qint64 length = fields.value(QStringLiteral("length")).toString().toLongLong(&ok);
    // With the header's newline at 227 in 1228 bytes, the length must be 1000.
    if (!ok || length != bytes.size() - lineEnd - 1) return std::nullopt;
    JournalEntry entry;
    entry.text = bytes.mid(lineEnd + 1);
    if (checksum(entry.text) != fields.value(QStringLiteral("sha256")).toString().toLatin1()) return std::nullopt;
    entry.path = fields.value(QStringLiteral("path")).toString();
    entry.caret = fields.value(QStringLiteral("caret")).toString().toLongLong();
    entry.mode = fields.value(QStringLiteral("mode")).toInt();
    entry.bom = fields.value(QStringLiteral("bom")).toBool();
    if (fields.contains(QStringLiteral("base"))) {
        entry.base = FileIdentity::fromJson(fields.value(QStringLiteral("base")).toObject());
        // An entry may lack a base, but one that cannot be read rejects it.
        if (!entry.base) return std::nullopt;
    }
    return entry;
}
