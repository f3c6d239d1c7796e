/*
 * Maps a path written in the document to a real file in or below the document's folder, and turns
 * pictures into data URLs. local() decodes the path first, then resolves "..", and symbolic links,
 * and only then compares the result with the folder, so the comparison sees the file's true
 * location.
 */
#include "PreviewFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace PreviewFiles {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strict percent decoding: a "%" must start two hex digits and the result must be valid UTF-8.
std::optional<QString> decode(const QString& path) {
    const QByteArray encoded = path.toUtf8();
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            bytes.append(encoded[i]);
            continue;
        }
        // Two more characters must follow the "%": "%41" passes, while a path ending in "%4" is
        // refused.
        if (i + 2 >= encoded.size()) return std::nullopt;
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    // Decoding waits until all bytes are collected, as one character may span several escapes:
    // "%C3%A9" is a single "é".
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return decoded;
}

}  // namespace

std::optional<QString> local(const std::optional<QString>& documentPath, const QString& path) {
    if (!documentPath) return std::nullopt;
    const QString base = QFileInfo(*documentPath).dir().canonicalPath();
    if (base.isEmpty()) return std::nullopt;
    const std::optional<QString> decoded = decode(path);
    // Tested on the decoded text, so "%2F", "%3A" and "%00" count as the characters they stand
    // for.
    if (!decoded || decoded->startsWith(u'/') || decoded->contains(u':') || decoded->contains(QChar(0)))
        return std::nullopt;
    const QString candidate = QFileInfo(QDir::cleanPath(base + u'/' + *decoded)).canonicalFilePath();
    // The closing slash keeps sibling folders out: for "/home/a", "/home/a/b.png" matches but
    // "/home/ab/c.png" does not.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (candidate.isEmpty() || !candidate.startsWith(prefix)) return std::nullopt;
    return candidate;
}

std::optional<QString> imageType(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg") return QStringLiteral("jpeg");
    if (suffix == u"png" || suffix == u"webp" || suffix == u"gif") return suffix;
    return std::nullopt;
}

std::optional<QString> imageData(const QString& path) {
    const std::optional<QString> type = imageType(path);
    const QFileInfo info(path);
    if (!type || !info.isFile() || info.size() > imageLimit) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Asking for one byte more than the limit reveals a file that grew after its size was checked.
    const QByteArray bytes = file.read(imageLimit + 1);
    if (bytes.size() > imageLimit || file.error() != QFileDevice::NoError) return std::nullopt;
    return QStringLiteral("data:image/%1;base64,").arg(*type) + QString::fromLatin1(bytes.toBase64());
}

}  // namespace PreviewFiles
