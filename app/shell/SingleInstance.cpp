#include "shell/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// A hand-over is a short list of paths; anything larger is not from us.
constexpr qint64 maximumRequestSize = 1 << 20;

}  // namespace

SingleInstance::SingleInstance(QString socketName, QObject* parent)
    : QObject(parent), socketName_(std::move(socketName)) {}

QString SingleInstance::defaultSocketName() {
    // The runtime directory belongs to the user alone (mode 0700), so only their own launches reach the socket.
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) directory = QDir::tempPath();
    return QDir(directory).filePath(QStringLiteral("quillory.socket"));
}

bool SingleInstance::listen() {
    // Two launches at the same moment must not both remove the socket and listen: the check and the listening
    // happen under one lock.
    QLockFile lock(socketName_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) return false;

    QLocalSocket probe;
    probe.connectToServer(socketName_);
    if (probe.waitForConnected(1000)) return false;

    // Nobody answers: whatever is left at the name is from an instance that ended without cleaning up.
    QLocalServer::removeServer(socketName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName_)) {
        delete server_;
        server_ = nullptr;
        return true;  // still the only instance we know of; it just cannot be reached by later launches
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

bool SingleInstance::handOver(const QList<OpenRequest>& requests, int timeoutMilliseconds) const {
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(timeoutMilliseconds)) return false;
    socket.write(OpenRequest::encode(requests));
    if (!socket.waitForBytesWritten(timeoutMilliseconds)) return false;
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(timeoutMilliseconds);
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > maximumRequestSize) socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const std::optional<QList<OpenRequest>> requests =
                buffer->size() <= maximumRequestSize ? OpenRequest::decode(*buffer) : std::nullopt;
            delete buffer;
            socket->deleteLater();
            if (requests) Q_EMIT requested(*requests);
        });
    }
}
