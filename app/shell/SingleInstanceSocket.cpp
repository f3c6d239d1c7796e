/*
 * Wraps Linux's Unix stream socket calls in a move-only owner of one descriptor, with -1 as the
 * empty state. connectTo and listenAt turn the path into an address, then hold the new socket in a
 * local owner, so a failing step closes it on return. A listening socket yields its connections
 * through accept, and peerUser asks the kernel who is at the other end.
 */
#include "shell/SingleInstanceSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

std::optional<sockaddr_un> addressOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has 108 bytes on Linux, so 107 encoded bytes fit and the zeroed struct supplies the
    // ending null. An empty path is refused too, since a leading null would name a socket outside
    // the file system; callers report both cases as ENAMETOOLONG.
    if (encoded.isEmpty() || encoded.size() >= qsizetype(sizeof address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), encoded.size());
    return address;
}

int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

}  // namespace

SingleInstanceSocket::SingleInstanceSocket(SingleInstanceSocket&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

// Assigning an empty socket is also how an owner closes its descriptor early.
SingleInstanceSocket& SingleInstanceSocket::operator=(SingleInstanceSocket&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SingleInstanceSocket::~SingleInstanceSocket() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

SingleInstanceSocket SingleInstanceSocket::connectTo(const QString& path, int& error) {
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address) {
        error = ENAMETOOLONG;
        return {};
    }
    SingleInstanceSocket socket(newSocket());
    if (!socket.isValid()) {
        error = errno;
        return {};
    }
    // A local connect completes or fails at once; it never reports EINPROGRESS.
    if (::connect(socket.descriptor_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        error = errno;
        return {};
    }
    error = 0;
    return socket;
}

SingleInstanceSocket SingleInstanceSocket::listenAt(const QString& path, int& error) {
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address) {
        error = ENAMETOOLONG;
        return {};
    }
    SingleInstanceSocket socket(newSocket());
    if (!socket.isValid() ||
        ::bind(socket.descriptor_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::listen(socket.descriptor_, SOMAXCONN) != 0) {
        // The chain stops at the first failing call, so errno is that call's; it is saved before
        // the local socket's destructor runs close, which may change it.
        error = errno;
        return {};
    }
    error = 0;
    return socket;
}

SingleInstanceSocket SingleInstanceSocket::accept(int& error) const {
    // Linux does not pass the listener's flags on to accepted sockets, so they are asked for again
    // here.
    SingleInstanceSocket socket(::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    error = socket.isValid() ? 0 : errno;
    return socket;
}

// An empty result compares unequal to every uid, so a caller that tests for one user also turns
// away a peer whose credentials cannot be read.
std::optional<uid_t> SingleInstanceSocket::peerUser() const {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(descriptor_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
    return credentials.uid;
}
