/*
 * Frames a list of requests as a header line and a data line, and sorts a buffer that may still be
 * growing into incomplete, complete or invalid.
 */
#include "shell/SingleInstanceMessage.h"

namespace SingleInstanceMessage {

namespace {

constexpr QByteArrayView header = "quillory-open 1\n";

}  // namespace

QByteArray encode(const QList<OpenRequest>& requests) {
    return header.toByteArray() + OpenRequest::encode(requests) + '\n';
}

Decoded decode(const QByteArray& received) {
    using enum Decoded::Status;
    if (received.size() > maximumSize) return {Invalid, {}};
    // A short buffer is worth waiting on only while it begins the header: "quill" is Incomplete,
    // "quilt" Invalid at once.
    if (received.size() < header.size()) return {header.startsWith(received) ? Incomplete : Invalid, {}};
    if (!received.startsWith(header)) return {Invalid, {}};
    const qsizetype end = received.indexOf('\n', header.size());
    if (end < 0) return {Incomplete, {}};
    if (end != received.size() - 1) return {Invalid, {}};
    const std::optional<QList<OpenRequest>> requests =
        OpenRequest::decode(received.sliced(header.size(), end - header.size()));
    return requests ? Decoded{Complete, *requests} : Decoded{Invalid, {}};
}

}  // namespace SingleInstanceMessage
