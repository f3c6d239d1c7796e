#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

// Serves the preview page from its folder, and nothing else, under the scheme "quillory-preview".
// Also owns the one in-memory web profile every preview shares. Each file is read once, off the UI thread (the
// diagram and math bundles are megabytes), and served from memory after.
class PreviewScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* name = "quillory-preview";

    explicit PreviewScheme(const QString& folder, QObject* parent = nullptr);

    // Must run before the first web engine profile exists; profile() runs it first.
    static void registerScheme();
    // The folder of the bundled page: $QUILLORY_PREVIEW_DIR when set, else the one installed
    // with the program (share/quillory/page).
    static QString folder();
    static QUrl pageUrl();
    // Off the record: no cache, cookies or storage on disk, and no cookies at all; only the page's files
    // and pictures over https load (PreviewRequests). Created on first use, after configuring the
    // engine and registering the scheme, and kept for the process.
    static QWebEngineProfile* profile();

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The file a path of the page's address names: inside the page's folder, or its fonts folder's
    // target; empty for anything else.
    QString served(const QString& urlPath) const;

private:
    static void reply(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& contents);

    QString root;                       // canonical path of the served folder
    QString fontsRoot;                  // where its fonts folder links to, when outside it
    QHash<QString, QByteArray> files_;  // by path
};
