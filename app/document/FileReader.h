#pragma once

#include <sys/types.h>

#include <QByteArrayView>
#include <QString>
#include <atomic>

#include "document/FileIdentity.h"
#include "shell/Result.h"

// The decoded text of a file and the version of the file it came from.
struct FileContents {
    QString text;
    bool bom = false;
    FileIdentity identity;
};

// How far a read has come, shared with the thread that reads; setting `cancelled` stops the read.
struct ReadProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
};

// Reads a document's file so that no file can hang the program or exhaust its memory: only regular files are read
// (a named pipe, a device, a socket or a folder is refused before it is opened), and none larger than the editor can
// hold. The text is decoded where the bytes were read, so reading an N-byte file takes 2 × N bytes at most.
class FileReader {
public:
    static constexpr int sizeLimitMegabytes = 512;
    static constexpr qint64 sizeLimit = qint64(sizeLimitMegabytes) * 1024 * 1024;

    // Reads the file `path` names (following symbolic links). May run on any thread.
    static Result<FileContents> read(const QString& path, ReadProgress* progress = nullptr);
    // The text of file bytes. Throws EditorCore::InapplicableEncoding.
    static QString decode(QByteArrayView bytes, bool* bom);

    // Reasons in words, for alerts: why a file of type `mode` (st_mode) is no document; what the system error `code`
    // means; the size limit; bytes that are not text.
    static QString notAFile(mode_t mode);
    static QString systemError(int code);
    static QString tooLarge();
    static QString notText();
};
