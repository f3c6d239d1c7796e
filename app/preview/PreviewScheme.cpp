#include "PreviewScheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <memory>
#include <optional>

#include "PreviewEngine.h"
#include "PreviewRequests.h"
#include "platform/ResourcePaths.h"

namespace {

constexpr const char* host = "page";

QByteArray mimeType(const QString& suffix) {
    static const QHash<QString, QByteArray> types{
        {"html", "text/html"},    {"js", "text/javascript"}, {"css", "text/css"},
        {"woff2", "font/woff2"},  {"woff", "font/woff"},     {"ttf", "font/ttf"},
        {"svg", "image/svg+xml"}, {"png", "image/png"},      {"txt", "text/plain"},
    };
    return types.value(suffix.toLower());
}

// The web channel's client script ships inside Qt; the page loads it from its own origin because its
// policy allows script from nowhere else.
constexpr QStringView channelScript = u"/qwebchannel.js";

}  // namespace

PreviewScheme::PreviewScheme(const QString& folder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), root(QFileInfo(folder).canonicalFilePath()) {}

void PreviewScheme::registerScheme() {
    if (!QWebEngineUrlScheme::schemeByName(name).name().isEmpty()) return;
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString PreviewScheme::folder() {
    QString configured = qEnvironmentVariable("QUILLORY_PREVIEW_DIR");
    if (!configured.isEmpty()) return configured;
    return ResourcePaths::previewPage();
}

QUrl PreviewScheme::pageUrl() {
    return QUrl(QStringLiteral("%1://%2/index.html").arg(QLatin1String(name), QLatin1String(host)));
}

QWebEngineProfile* PreviewScheme::profile() {
    static QWebEngineProfile* shared = [] {
        const PreviewEngine engine;  // its settings, while it starts with the first profile
        registerScheme();
        // Deliberately never deleted: web pages may outlive any owner we could give it at exit.
        auto* profile = new QWebEngineProfile();
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->installUrlSchemeHandler(name, new PreviewScheme(folder(), profile));
        profile->setUrlRequestInterceptor(new PreviewRequests(profile));
        // The page's scheme is local, and the engine refuses local content every network request before
        // the interceptor sees it: pictures over https would never load. PreviewRequests decides instead.
        profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        // Pictures from the web load without cookies, sent or kept.
        profile->cookieStore()->setCookieFilter([](const QWebEngineCookieStore::FilterRequest&) { return false; });
        return profile;
    }();
    return shared;
}

void PreviewScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET" || url.host() != QLatin1String(host) || root.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString relative = QDir::cleanPath(url.path());
    const QFileInfo info(root + relative);
    const bool channel = relative == channelScript;
    const QString path = channel ? QStringLiteral(":/qtwebchannel/qwebchannel.js") : info.canonicalFilePath();
    const bool inside =
        channel || (relative.startsWith(u'/') && !path.isEmpty() && path.startsWith(root + u'/') && info.isFile());
    const QByteArray type = mimeType(info.suffix());
    if (!inside || type.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (const auto known = files_.constFind(path); known != files_.cend()) {
        reply(job, type, *known);
        return;
    }
    // The job waits for its reply while the file is read; a request the page gave up meanwhile gets none.
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    auto* read = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(read, &QFutureWatcherBase::finished, this, [this, read, path, type, waiting = QPointer(job)] {
        read->deleteLater();
        const std::optional<QByteArray> contents = read->future().result();
        if (contents) files_.insert(path, *contents);
        if (!waiting) return;
        if (contents)
            reply(waiting, type, *contents);
        else
            waiting->fail(QWebEngineUrlRequestJob::UrlNotFound);
    });
    read->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        QFile file(path);
        promise->addResult(file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt);
        promise->finish();
    });
}

void PreviewScheme::reply(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& contents) {
    auto* buffer = new QBuffer(job);
    buffer->setData(contents);  // shares the bytes
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
}
