#include "document/FileReader.h"

#include <EditorCore/MarkdownFile.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <span>
#include <string_view>

#include "shell/Localization.h"

namespace {

constexpr qint64 chunk = 4 * 1024 * 1024;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Decodes `data` into `text`, which has room for one unit a byte; `data` may lie in the back half of the text's
// own storage. Throws EditorCore::InapplicableEncoding.
void decodeInto(QString& text, std::string_view data, bool* bom) {
    const EditorCore::DecodedMarkdownFile result = EditorCore::decodeMarkdownFile(
        data, std::span(reinterpret_cast<char16_t*>(text.data()), static_cast<size_t>(text.size())));
    text.truncate(static_cast<qsizetype>(result.length));
    // Text far from ASCII takes fewer units than bytes; give back the room it did not use.
    if (text.capacity() - text.size() > text.size() / 4) text.squeeze();
    *bom = result.bom;
}

// Reads up to `wanted` bytes into `into`, fewer at the end of the file; none when reading failed or was cancelled
// (`error` says which: 0 for cancelled).
std::optional<qint64> readUpTo(int fd, char* into, qint64 wanted, ReadProgress* progress, int* error) {
    qint64 done = 0;
    while (done < wanted) {
        if (progress && progress->cancelled.load(std::memory_order_relaxed)) {
            *error = 0;
            return std::nullopt;
        }
        const ssize_t read = ::read(fd, into + done, static_cast<size_t>(std::min(wanted - done, chunk)));
        if (read < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return std::nullopt;
        }
        if (read == 0) break;
        done += read;
        if (progress) progress->done.fetch_add(read, std::memory_order_relaxed);
    }
    return done;
}

Result<FileContents> failure(const QString& reason) { return Result<FileContents>::failure(reason); }

Result<FileContents> readFailure(int error) { return failure(error == 0 ? QString() : FileReader::systemError(error)); }

}  // namespace

QString FileReader::decode(QByteArrayView bytes, bool* bom) {
    QString text(bytes.size(), Qt::Uninitialized);
    decodeInto(text, std::string_view(bytes.data(), static_cast<size_t>(bytes.size())), bom);
    return text;
}

Result<FileContents> FileReader::read(const QString& path, ReadProgress* progress) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        const int error = errno;
        // The system's names are bytes; one that is not UTF-8 reached us with its bytes replaced, so it names nothing.
        if (error == ENOENT && path.contains(QChar::ReplacementCharacter))
            return failure(Localization::text("The name of the file is not valid UTF-8."));
        return failure(systemError(error));
    }
    if (!S_ISREG(status.st_mode)) return failure(notAFile(status.st_mode));
    if (status.st_size > sizeLimit) return failure(tooLarge());

    // Without blocking: the file may have been replaced by a named pipe since, whose opening waits for a writer.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) return failure(systemError(errno));
    if (::fstat(file.get(), &status) != 0) return failure(systemError(errno));
    if (!S_ISREG(status.st_mode)) return failure(notAFile(status.st_mode));
    if (status.st_size > sizeLimit) return failure(tooLarge());

    FileContents contents;
    contents.identity = FileIdentity::of(status);
    const qint64 size = status.st_size;
    if (progress) progress->total = size;
    int error = 0;
    try {
        if (size > 0) {
            // Read into the back half of the text's own storage and decoded there: no buffer for the bytes (fresh
            // memory is what costs most in opening a large file).
            contents.text = QString(size, Qt::Uninitialized);
            char* back = reinterpret_cast<char*>(contents.text.data()) + size;
            const std::optional<qint64> read = readUpTo(file.get(), back, size, progress, &error);
            if (!read) return readFailure(error);
            char beyond;
            const std::optional<qint64> more = readUpTo(file.get(), &beyond, 1, nullptr, &error);
            if (!more) return readFailure(error);
            if (*read == size && *more == 0) {
                decodeInto(contents.text, std::string_view(back, static_cast<size_t>(size)), &contents.bom);
                return contents;
            }
            // It changed size while being read: read what it holds now.
            contents.text = QString();
            if (::lseek(file.get(), 0, SEEK_SET) != 0) return failure(systemError(errno));
        }
        // A size the file does not know (the kernel's own files) or one that changed: read in pieces, up to the limit.
        QByteArray bytes;
        for (;;) {
            const qsizetype start = bytes.size();
            bytes.resize(start + chunk);
            const std::optional<qint64> read = readUpTo(file.get(), bytes.data() + start, chunk, progress, &error);
            if (!read) return readFailure(error);
            bytes.truncate(start + *read);
            if (bytes.size() > sizeLimit) return failure(tooLarge());
            if (*read < chunk) break;
        }
        contents.text = decode(bytes, &contents.bom);
    } catch (const EditorCore::InapplicableEncoding&) {
        return failure(notText());
    }
    return contents;
}

QString FileReader::notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return Localization::text("It is a folder, not a file.");
    if (S_ISFIFO(mode)) return Localization::text("It is a named pipe, not a file.");
    if (S_ISCHR(mode)) return Localization::text("It is a character device, not a file.");
    if (S_ISBLK(mode)) return Localization::text("It is a block device, not a file.");
    if (S_ISSOCK(mode)) return Localization::text("It is a socket, not a file.");
    return Localization::text("It is not a regular file.");
}

QString FileReader::systemError(int code) { return qt_error_string(code); }

QString FileReader::tooLarge() {
    return Localization::text("The file is larger than %1 MB, the largest file Quillory opens.")
        .arg(sizeLimitMegabytes);
}

QString FileReader::notText() { return Localization::text("The file is not UTF-8 text, or it holds a NUL character."); }
