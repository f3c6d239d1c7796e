#pragma once

#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

class QUrl;

// Every request of the preview's web profile passes here. The page's own files load, and pictures over
// https (README badges, screenshots); nothing else leaves the application. The page's policy and its
// sanitiser refuse the rest as well: this is the layer that holds should both fail.
class PreviewRequests : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool allows(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType type);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
