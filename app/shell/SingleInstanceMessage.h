#pragma once

#include <QByteArray>
#include <QList>

#include "shell/OpenRequest.h"

// What a later launch sends the running instance, and the answer. The launch sends two lines,
//     quillory-open 1
//     [{"path":"/notes/today.md","line":3}, …]
// and the running instance answers "ok" once it has taken the paths. Compact JSON escapes a newline inside a
// path, so the second line always ends the message. Another version number is refused, never guessed at.
namespace SingleInstanceMessage {

// A hand-over is a short list of paths; anything larger is not from us.
inline constexpr qsizetype maximumSize = 1 << 20;
inline constexpr char acknowledgement[] = "ok\n";

QByteArray encode(const QList<OpenRequest>& requests);

struct Decoded {
    enum class Status { Incomplete, Complete, Invalid } status;
    QList<OpenRequest> requests;
};
// Judges the bytes received so far; anything after the message makes it invalid.
Decoded decode(const QByteArray& received);

}  // namespace SingleInstanceMessage
