#include "shell/FeedbackPortal.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "platform/ResourcePaths.h"

#ifndef QUILLORY_FEEDBACK_DOMAIN
#define QUILLORY_FEEDBACK_DOMAIN ""
#endif

namespace {

// Names the service keeps for itself: a portal may never pose as one of them.
const QStringList reservedLabels{"auth", "www", "help", "app", "api", "admin", "docs"};

}  // namespace

QString FeedbackPortal::serviceDomain() { return QStringLiteral(QUILLORY_FEEDBACK_DOMAIN); }

std::optional<QUrl> FeedbackPortal::validate(const QByteArray& json, const QString& serviceDomain) {
    // A domain is a dot and two labels; anything else would let hosts of other owners through.
    const QStringList domainLabels = serviceDomain.split(u'.');
    if (domainLabels.size() != 3 || !domainLabels[0].isEmpty() || domainLabels[1].isEmpty() ||
        domainLabels[2].isEmpty()) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonValue address = document.object().value(QStringLiteral("url"));
    if (!address.isString()) return std::nullopt;

    const QUrl url(address.toString(), QUrl::StrictMode);
    const QString host = url.host(QUrl::FullyEncoded);
    // Anything beside the host (user, port, path, query, even an empty "?" or "#") changes the text.
    if (!url.isValid() || host.isEmpty() ||
        url.toString(QUrl::FullyEncoded) != QStringLiteral("https://") + host + u'/') {
        return std::nullopt;
    }
    if (!host.endsWith(serviceDomain, Qt::CaseInsensitive)) return std::nullopt;
    const QStringList labels = host.split(u'.');
    if (labels.size() != 3 || labels.contains(QString())) return std::nullopt;
    if (reservedLabels.contains(labels.first(), Qt::CaseInsensitive)) return std::nullopt;
    return url;
}

const std::optional<QUrl>& FeedbackPortal::feedbackURL() {
    static const std::optional<QUrl> value = []() -> std::optional<QUrl> {
        QFile file(ResourcePaths::dataFile(QStringLiteral("feedback/portal.json")));
        if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
        return validate(file.readAll(), serviceDomain());
    }();
    return value;
}
