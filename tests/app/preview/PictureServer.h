#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslServer>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class QSslSocket;
class QWebEnginePage;

// A local https server of pictures for the run: a self-signed certificate made on the spot, a small PNG on
// every path (with a cookie set), and redirects where the test asks for them. It records each request
// it answers.
class PictureServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers;  // names in lower case
    };

    PictureServer();

    // Why the server cannot serve: no certificate, or no port to listen on; empty when it can.
    QString error() const { return failure; }
    QUrl url(const QString& path) const;
    // Accepts this server's certificate, and no other, for `page` (everything else keeps the engine's
    // normal checks).
    void trust(QWebEnginePage& page) const;

    static constexpr int pictureWidth = 3;
    // Paths answered with a redirect, to their target.
    QHash<QByteArray, QUrl> redirects;
    QList<Request> requests;

private:
    void serve(QSslSocket* socket);

    QTemporaryDir folder;
    QSslServer server;
    QSslCertificate certificate;
    QByteArray picture;
    QString failure;
};
