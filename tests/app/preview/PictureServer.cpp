/*
 * Makes a key and certificate with the openssl program, listens on a free local port and answers
 * each request with a picture or a redirect. The constructor does all the setup and leaves a
 * reason in `failure` when a step fails, so error() should be read before url() is used. A page
 * must also be passed to trust() before it loads from here, because the certificate is
 * self-signed. Each connection carries its own partly received request and is closed after the
 * reply.
 */
#include "PictureServer.h"

#include <QBuffer>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>

namespace {

QByteArray pngOfWidth(int width) {
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

PictureServer::PictureServer() : picture(pngOfWidth(pictureWidth)) {
    const QString certificatePath = folder.filePath(QStringLiteral("certificate.pem"));
    const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(
        QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certificatePath});
    // A program that cannot be started also ends up here, since waitForFinished() then returns
    // false; the server never listens in that case.
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0) {
        failure = QStringLiteral("openssl could not make a certificate: ") + openssl.errorString() +
                  QString::fromLocal8Bit(openssl.readAllStandardError());
        return;
    }
    certificate = QSslCertificate(readAll(certificatePath));
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(QSslKey(readAll(keyPath), QSsl::Ec));
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(configuration);
    // One signal may stand for several waiting connections, so the queue is emptied. QSslServer
    // queues QSslSocket objects, which the cast relies on.
    connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server.nextPendingConnection()) serve(static_cast<QSslSocket*>(socket));
    });
    if (!server.listen(QHostAddress::LocalHost)) failure = QStringLiteral("no port: ") + server.errorString();
}

QUrl PictureServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
}

void PictureServer::trust(QWebEnginePage& page) const {
    // The handler keeps a copy of the certificate and is tied to the page, so it does not depend
    // on this server staying alive.
    QObject::connect(&page, &QWebEnginePage::certificateError, &page,
                     [certificate = certificate](QWebEngineCertificateError error) {
                         // The site's own certificate comes first in the chain; an empty chain is
                         // rejected.
                         const QList<QSslCertificate> chain = error.certificateChain();
                         if (!chain.isEmpty() && chain.first() == certificate)
                             error.acceptCertificate();
                         else
                             error.rejectCertificate();
                     });
}

void PictureServer::serve(QSslSocket* socket) {
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    const auto read = [this, socket] {
        // A request may arrive in pieces, so the bytes are gathered in a property of the socket
        // until the blank line that ends the headers.
        const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", received);
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = received.left(end).split('\n');
        Request request;
        // "GET /a.png HTTP/1.1" gives "/a.png"; value() gives an empty path when the line has no
        // second word.
        request.path = lines.first().split(' ').value(1);
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        requests.append(request);
        QByteArray head;
        QByteArray body;
        if (const auto target = redirects.constFind(request.path); target != redirects.cend()) {
            head = "HTTP/1.1 302 Found\r\nLocation: " + target->toEncoded() + "\r\n";
        } else {
            head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nSet-Cookie: visitor=1; Path=/; Secure\r\n";
            body = picture;
        }
        socket->write(head + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                      body);
        // Bytes still waiting are sent before the connection closes, and `disconnected` then
        // deletes the socket.
        socket->disconnectFromHost();
    };
    connect(socket, &QSslSocket::readyRead, this, read);
    // Data that came before the connection above raises no new signal, so it is read at once.
    if (socket->bytesAvailable() > 0) read();
}
