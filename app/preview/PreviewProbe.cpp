/*
 * Appends one line per reported rendering to a benchmark log, which stays open between calls.
 */
#include "PreviewProbe.h"

#include <QFile>
#include <ctime>
#include <memory>

namespace PreviewProbe {

namespace {

std::unique_ptr<QFile> openLog() {
    const QByteArray path = qgetenv("QUILLORY_PREVIEW_PROBE");
    if (path.isEmpty()) return nullptr;
    auto file = std::make_unique<QFile>(QString::fromLocal8Bit(path));
    if (!file->open(QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered)) return nullptr;
    return file;
}

}  // namespace

void rendered(int64_t revision, qsizetype length) {
    // Initialised once, so the environment is read at the first call only; an unset variable or a
    // failed open turns logging off for the rest of the run.
    static const std::unique_ptr<QFile> log = openLog();
    if (!log) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double milliseconds = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    log->write(QByteArray::number(milliseconds, 'f', 1) + ' ' + QByteArray::number(revision) + ' ' +
               QByteArray::number(length) + '\n');
}

}  // namespace PreviewProbe
