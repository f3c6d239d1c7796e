#include "shell/SingleInstance.h"

#include <poll.h>
#include <sys/socket.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <memory>

#include "shell/SingleInstanceFolder.h"
#include "shell/SingleInstanceMessage.h"
#include "shell/SingleInstanceServer.h"
#include "shell/SingleInstanceSocket.h"

namespace {

// Waits until the socket can take `events` or the deadline passes; hang-ups and errors count as ready, the next
// read or write reports them.
bool waitFor(const SingleInstanceSocket& socket, short events, const QDeadlineTimer& deadline) {
    pollfd entry{socket.descriptor(), events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

bool sendAll(const SingleInstanceSocket& socket, const QByteArray& message, const QDeadlineTimer& deadline) {
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t size =
            ::send(socket.descriptor(), message.constData() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (size > 0) {
            sent += size;
        } else if (errno != EINTR && (errno != EAGAIN || !waitFor(socket, POLLOUT, deadline))) {
            return false;
        }
    }
    return true;
}

// Reads until the peer has answered one line or hung up.
QByteArray receiveAnswer(const SingleInstanceSocket& socket, const QDeadlineTimer& deadline) {
    QByteArray answer;
    char chunk[64];
    while (!answer.contains('\n') && answer.size() < qsizetype(sizeof chunk)) {
        const ssize_t size = ::recv(socket.descriptor(), chunk, sizeof chunk, 0);
        if (size > 0) {
            answer.append(chunk, size);
        } else if (size == 0 || (errno != EINTR && (errno != EAGAIN || !waitFor(socket, POLLIN, deadline)))) {
            break;
        }
    }
    return answer;
}

constexpr QLatin1String opensItsOwnWindow("; this launch opens its own window.");

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

SingleInstance::SingleInstance(QString folder, SingleInstanceOptions options, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), options_(options) {
    serving_.setObjectName(QStringLiteral("single instance"));
}

SingleInstance::~SingleInstance() {
    // The server is deleted on its thread as that thread ends, and removes its socket file then.
    serving_.quit();
    serving_.wait();
}

QString SingleInstance::defaultFolder() {
    return SingleInstanceFolder::locate(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/tmp"), ::getuid());
}

QString SingleInstance::socketPath() const { return folder_ + QStringLiteral("/quillory.socket"); }

bool SingleInstance::folderIsPrivate() {
    if (folder_.isEmpty()) {
        error_ = QStringLiteral("no private folder for the socket of the running instance") + opensItsOwnWindow;
        return false;
    }
    const SingleInstanceFolder::Verdict verdict = SingleInstanceFolder::inspect(folder_, options_.user);
    if (verdict == SingleInstanceFolder::Verdict::Private) return true;
    error_ = QStringLiteral("the socket folder %1 %2").arg(folder_, SingleInstanceFolder::describe(verdict)) +
             opensItsOwnWindow;
    return false;
}

bool SingleInstance::listen() {
    error_.clear();
    // Without a folder only we can enter, a socket could be someone else's: better two instances than paths
    // handed to a stranger.
    if (!folderIsPrivate()) return true;

    // Two launches at the same moment must not both replace the socket: the check and the listening happen
    // under one lock.
    QLockFile lock(folder_ + QStringLiteral("/quillory.lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) return false;  // another launch is starting: hand over to it

    int error = 0;
    const SingleInstanceSocket probe = SingleInstanceSocket::connectTo(socketPath(), error);
    // A full queue means someone listens too, if slowly; handOver() finds out whether it answers.
    if (probe.isValid() || error == EAGAIN) return false;
    // Nobody listens: whatever is left at the name is from an instance that ended without removing it.
    if (error == ECONNREFUSED) QFile::remove(socketPath());

    auto server = std::make_unique<SingleInstanceServer>(options_);
    if (!server->listen(socketPath(), error)) {
        error_ = QStringLiteral("cannot listen at %1 (%2); later launches will open their own windows.")
                     .arg(socketPath(), systemError(error));
        return true;
    }
    // Across threads the requests are queued for this object's thread, the UI thread.
    connect(server.get(), &SingleInstanceServer::requested, this, &SingleInstance::requested);
    connect(&serving_, &QThread::finished, server.get(), &QObject::deleteLater);
    server.release()->moveToThread(&serving_);
    serving_.start();
    return true;
}

bool SingleInstance::handOver(const QList<OpenRequest>& requests) {
    error_.clear();
    if (!folderIsPrivate()) return false;
    const QByteArray message = SingleInstanceMessage::encode(requests);
    if (message.size() > SingleInstanceMessage::maximumSize) {
        error_ = QStringLiteral("too many paths to hand over to the running instance") + opensItsOwnWindow;
        return false;
    }
    const QString noAnswer = QStringLiteral("the running instance did not answer within %1 s")
                                 .arg(double(options_.answerTimeout.count()) / 1000) +
                             opensItsOwnWindow;

    const QDeadlineTimer deadline(options_.answerTimeout.count());
    int error = 0;
    SingleInstanceSocket socket = SingleInstanceSocket::connectTo(socketPath(), error);
    // A full queue drains as the running instance serves it; a stopped one never drains it.
    while (error == EAGAIN && !deadline.hasExpired()) {
        QThread::msleep(20);
        socket = SingleInstanceSocket::connectTo(socketPath(), error);
    }
    if (!socket.isValid()) {
        error_ = error == EAGAIN ? noAnswer
                                 : QStringLiteral("cannot reach the running instance (%1)").arg(systemError(error)) +
                                       opensItsOwnWindow;
        return false;
    }
    if (socket.peerUser() != options_.user) {
        error_ = QStringLiteral("the socket %1 is held by another user").arg(socketPath()) + opensItsOwnWindow;
        return false;
    }
    if (sendAll(socket, message, deadline) &&
        receiveAnswer(socket, deadline) == QByteArray(SingleInstanceMessage::acknowledgement)) {
        return true;
    }
    error_ = deadline.hasExpired() ? noAnswer
                                   : QStringLiteral("the running instance refused the request") + opensItsOwnWindow;
    return false;
}
