/*
 * Blocks an intercepted request unless its URL has the preview scheme, for a resource of any type,
 * or it is an image from an https or data URL.
 */
#include "PreviewRequests.h"

#include <QUrl>

#include "PreviewScheme.h"

bool PreviewRequests::allows(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType type) {
    const QString scheme = url.scheme();
    if (scheme == QLatin1String(PreviewScheme::name)) return true;
    const bool picture = type == QWebEngineUrlRequestInfo::ResourceTypeImage;
    return picture && (scheme == u"https" || scheme == u"data");
}

void PreviewRequests::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!allows(info.requestUrl(), info.resourceType())) info.block(true);
}
