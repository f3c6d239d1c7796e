#include "shell/SingleInstanceServer.h"

#include <sys/socket.h>

#include <QFile>
#include <cerrno>
#include <functional>
#include <utility>

#include "shell/SingleInstanceMessage.h"

namespace {

// After a failed accept (no descriptor or memory left) the launch stays in the queue: try again after this pause
// rather than be woken for it at once, over and over.
constexpr std::chrono::milliseconds acceptRetry{100};

// One launch being served; it has the idle timeout to send its whole message.
class Connection final : public QObject {
public:
    Connection(SingleInstanceSocket socket, std::chrono::milliseconds idleTimeout,
               std::function<void(const QList<OpenRequest>&)> take, std::function<void()> ended, QObject* parent)
        : QObject(parent),
          socket_(std::move(socket)),
          notifier_(socket_.descriptor(), QSocketNotifier::Read),
          take_(std::move(take)),
          ended_(std::move(ended)) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::read);
        QTimer::singleShot(idleTimeout, this, &Connection::finish);
    }

private:
    void read() {
        bool hungUp = false;
        char chunk[16384];
        while (received_.size() <= SingleInstanceMessage::maximumSize) {
            const ssize_t size = ::recv(socket_.descriptor(), chunk, sizeof chunk, 0);
            if (size > 0) {
                received_.append(chunk, size);
            } else if (size < 0 && errno == EINTR) {
                continue;
            } else {
                hungUp = size == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                break;
            }
        }
        const SingleInstanceMessage::Decoded decoded = SingleInstanceMessage::decode(received_);
        using enum SingleInstanceMessage::Decoded::Status;
        if (decoded.status == Incomplete && !hungUp) return;
        // A launch that hung up before its answer has given up on us and opens the paths itself (a stopped
        // instance finds such requests waiting when it resumes): taking them too would open the files twice.
        if (decoded.status == Complete && !hungUp && answer()) take_(decoded.requests);
        finish();
    }

    bool answer() const {
        const qsizetype size = sizeof SingleInstanceMessage::acknowledgement - 1;
        return ::send(socket_.descriptor(), SingleInstanceMessage::acknowledgement, size, MSG_NOSIGNAL) == size;
    }

    void finish() {
        if (!socket_.isValid()) return;
        notifier_.setEnabled(false);
        socket_ = SingleInstanceSocket();
        ended_();
        deleteLater();
    }

    SingleInstanceSocket socket_;
    QSocketNotifier notifier_;
    std::function<void(const QList<OpenRequest>&)> take_;
    std::function<void()> ended_;
    QByteArray received_;
};

}  // namespace

SingleInstanceServer::SingleInstanceServer(const SingleInstanceOptions& options, QObject* parent)
    : QObject(parent), options_(options), retry_(new QTimer(this)) {
    retry_->setSingleShot(true);
    retry_->setInterval(acceptRetry);
    connect(retry_, &QTimer::timeout, this, &SingleInstanceServer::updateAccepting);
}

SingleInstanceServer::~SingleInstanceServer() {
    if (!listener_.isValid()) return;
    // Remove the socket file only while it is still ours, and while still listening: a launch that finds the name
    // free in between binds its own socket there, which must survive.
    struct stat now {};
    const QByteArray path = QFile::encodeName(path_);
    if (::lstat(path.constData(), &now) == 0 && now.st_dev == bound_.st_dev && now.st_ino == bound_.st_ino) {
        ::unlink(path.constData());
    }
}

bool SingleInstanceServer::listen(const QString& path, int& error) {
    listener_ = SingleInstanceSocket::listenAt(path, error);
    if (!listener_.isValid()) return false;
    path_ = path;
    ::lstat(QFile::encodeName(path).constData(), &bound_);
    notifier_ = std::make_unique<QSocketNotifier>(listener_.descriptor(), QSocketNotifier::Read, this);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SingleInstanceServer::acceptPending);
    return true;
}

void SingleInstanceServer::acceptPending() {
    while (connections_ < options_.connectionLimit) {
        int error = 0;
        SingleInstanceSocket socket = listener_.accept(error);
        if (socket.isValid()) {
            serve(std::move(socket));
        } else if (error != EINTR && error != ECONNABORTED) {
            if (error != EAGAIN && error != EWOULDBLOCK) retry_->start();
            break;
        }
    }
    updateAccepting();
}

void SingleInstanceServer::serve(SingleInstanceSocket socket) {
    // The folder keeps other users out; the peer's own word on who it is keeps out anyone handed a way in.
    if (socket.peerUser() != options_.user) return;
    ++connections_;
    new Connection(
        std::move(socket), options_.idleTimeout, [this](const QList<OpenRequest>& requests) { take(requests); },
        [this] {
            --connections_;
            updateAccepting();
        },
        this);
}

void SingleInstanceServer::take(const QList<OpenRequest>& requests) {
    QMetaObject::invokeMethod(
        this, [this, requests] { Q_EMIT requested(requests); }, Qt::QueuedConnection);
}

void SingleInstanceServer::updateAccepting() {
    // At the limit the listener is left alone: waiting launches queue in the kernel instead of waking us.
    if (notifier_) notifier_->setEnabled(connections_ < options_.connectionLimit && !retry_->isActive());
}
