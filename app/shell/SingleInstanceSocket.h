#pragma once

#include <sys/types.h>

#include <QString>
#include <optional>

// A non-blocking, close-on-exec Unix stream socket that closes itself: the few calls the single-instance
// hand-over makes, with errno kept for the caller to tell "nobody listens" from "busy".
class SingleInstanceSocket {
public:
    SingleInstanceSocket() = default;
    explicit SingleInstanceSocket(int descriptor) : descriptor_(descriptor) {}
    SingleInstanceSocket(SingleInstanceSocket&& other) noexcept;
    SingleInstanceSocket& operator=(SingleInstanceSocket&& other) noexcept;
    SingleInstanceSocket(const SingleInstanceSocket&) = delete;
    SingleInstanceSocket& operator=(const SingleInstanceSocket&) = delete;
    ~SingleInstanceSocket();

    // On failure the socket is invalid and `error` holds errno: ENOENT (no socket file), ECONNREFUSED (nobody
    // listens on it), EAGAIN (the listener's queue is full), ENAMETOOLONG (the path does not fit an address).
    static SingleInstanceSocket connectTo(const QString& path, int& error);
    static SingleInstanceSocket listenAt(const QString& path, int& error);
    SingleInstanceSocket accept(int& error) const;

    // The user that made the other end (the listener, for a socket made by connectTo).
    std::optional<uid_t> peerUser() const;

    bool isValid() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_ = -1;
};
