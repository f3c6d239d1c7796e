#include "shell/OpenRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace {

// Only a leading "/" makes a path absolute here (QDir would take ":name" for a resource).
QString absolute(const QString& path, const QString& directory) {
    return QDir::cleanPath(path.startsWith(u'/') ? path : directory + u'/' + path);
}

std::optional<int> lineNumber(QStringView digits) {
    if (digits.isEmpty()) return std::nullopt;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    bool ok = false;
    const int line = digits.toInt(&ok);
    return ok ? std::optional(line) : std::nullopt;
}

}  // namespace

OpenRequest OpenRequest::parse(const QString& argument, const QString& directory) {
    const qsizetype colon = argument.lastIndexOf(u':');
    if (colon > 0 && !QFileInfo::exists(absolute(argument, directory))) {
        if (const std::optional<int> line = lineNumber(QStringView(argument).mid(colon + 1))) {
            return {absolute(argument.left(colon), directory), line};
        }
    }
    return {absolute(argument, directory), std::nullopt};
}

QList<OpenRequest> OpenRequest::parse(const QStringList& arguments, const QString& directory) {
    QList<OpenRequest> requests;
    for (const QString& argument : arguments) requests.append(parse(argument, directory));
    return requests;
}

QByteArray OpenRequest::encode(const QList<OpenRequest>& requests) {
    QJsonArray array;
    for (const OpenRequest& request : requests) {
        QJsonObject object{{"path", request.path}};
        if (request.line) object.insert("line", *request.line);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<OpenRequest>> OpenRequest::decode(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray()) return std::nullopt;
    QList<OpenRequest> requests;
    for (const auto& value : document.array()) {
        const QJsonObject object = value.toObject();
        const QJsonValue path = object.value("path");
        const QJsonValue line = object.value("line");
        // Only absolute paths: the sender resolved them against its own working directory.
        if (!path.isString() || !path.toString().startsWith(u'/')) return std::nullopt;
        if (!line.isUndefined() && (!line.isDouble() || line.toDouble() != line.toInt())) return std::nullopt;
        // No file name holds a NUL, and the system reads a name only up to one: the NUL is replaced as bytes that are
        // not UTF-8 are, and opening refuses the path as a name it cannot read.
        QString name = path.toString();
        name.replace(QChar(u'\0'), QChar::ReplacementCharacter);
        requests.append({QDir::cleanPath(name), line.isUndefined() ? std::nullopt : std::optional(line.toInt())});
    }
    return requests;
}
