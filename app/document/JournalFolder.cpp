#include "document/JournalFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "document/FileReader.h"
#include "document/FileWriter.h"
#include "document/InPlaceWrite.h"
#include "shell/Localization.h"

namespace {

const QString suffix = QStringLiteral(".journal");
const QString keptName = QStringLiteral("kept");

// The largest entry worth reading: the largest text the editor holds, in UTF-8, and its header.
constexpr qint64 largestEntry = FileReader::sizeLimit * 3 + 64 * 1024;

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

Result<void> failure(const QString& path, int code) {
    return Result<void>::failure(QStringLiteral("%1: %2").arg(path, FileReader::systemError(code)));
}

// The id of a file of a session: "<id>.journal", or ".<id>.journal.tmp-…" left by a write that was cut short.
QString idOf(const QString& name, bool* interrupted) {
    *interrupted = name.startsWith(QLatin1Char('.'));
    const QString rest = *interrupted ? name.mid(1) : name;
    const qsizetype end = rest.indexOf(suffix);
    if (end <= 0) return {};
    if (!*interrupted && end + suffix.size() != rest.size()) return {};
    return rest.left(end);
}

// The lock of a session that may have ended, held by this object when it was free.
class TakenLock {
public:
    explicit TakenLock(const QString& path) : path_(QFile::encodeName(path)) {
        fd_ = ::open(path_.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0) {
            absent_ = errno == ENOENT;
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~TakenLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    TakenLock(const TakenLock&) = delete;
    TakenLock& operator=(const TakenLock&) = delete;

    // The lock's instance has ended, or there is no lock at all.
    bool taken() const { return fd_ >= 0 || absent_; }
    // Removes the lock file; the lock itself goes with the descriptor.
    void remove() const { ::unlink(path_.constData()); }

private:
    QByteArray path_;
    int fd_ = -1;
    bool absent_ = false;
};

}  // namespace

QString JournalFolder::standardLocation() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillory/recovery");
}

JournalFolder::JournalFolder(const QString& root) : root_(QDir::cleanPath(root)) {}

JournalFolder::~JournalFolder() {
    if (lock_ >= 0) ::close(lock_);
}

QString JournalFolder::sessionPath() const {
    return session_.isEmpty() ? QString() : root_ + QLatin1Char('/') + session_;
}

QString JournalFolder::entryPath(const QString& id) const { return sessionPath() + QLatin1Char('/') + id + suffix; }

bool JournalFolder::ensureFolder(const QString& path) const {
    // Every folder this makes is private; folders that exist already above the root are left as they are.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString& part : parts) {
        made += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(made);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    return QFileInfo(path).isDir();
}

Result<void> JournalFolder::open() {
    Result<void> opened = lockSession();
    openFailure_ = opened.error();
    return opened;
}

Result<void> JournalFolder::lockSession() {
    if (!ensureFolder(root_)) return failure(root_, errno);
    // Whoever can write into the folder could plant a document for the next start: it must be this user's alone.
    struct stat status {};
    const QByteArray name = QFile::encodeName(root_);
    if (::lstat(name.constData(), &status) != 0) return failure(root_, errno);
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return Result<void>::failure(Localization::text("%1 is not a folder of this user’s.").arg(root_));
    if ((status.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) return failure(root_, errno);

    const QString session = newId();
    // The lock file is locked before it takes its name, so that no other instance ever finds it free while this one
    // runs; the session's folder follows it.
    const QByteArray lockPath = QFile::encodeName(root_ + QLatin1Char('/') + session + QStringLiteral(".lock"));
    const QByteArray making = lockPath + ".new";
    lock_ = ::open(making.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock_ < 0) return failure(QFile::decodeName(making), errno);
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0 || ::rename(making.constData(), lockPath.constData()) != 0) {
        const int error = errno;
        ::unlink(making.constData());
        ::close(std::exchange(lock_, -1));
        return failure(QFile::decodeName(lockPath), error);
    }
    session_ = session;
    // A full disk may take no new folder yet: every write makes it again when it is missing, and says why it cannot.
    ensureFolder(sessionPath());
    return {};
}

std::vector<JournalFolder::Recovered> JournalFolder::recover() {
    struct Candidate {
        QString file;
        QDateTime modified;
        JournalEntry entry;
    };
    std::vector<std::pair<QDateTime, Recovered>> found;
    const QDir root(root_);
    for (const QString& session : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (session == keptName || session == session_) continue;
        const TakenLock lock(root.filePath(session + QStringLiteral(".lock")));
        if (!lock.taken()) continue;  // a running instance's

        // The files first: a recovered document reads its file.
        InPlaceWrite::finishInterrupted(root.filePath(session));
        std::map<QString, Candidate> newest;
        const QDir folder(root.filePath(session));
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            bool interrupted = false;
            const QString id = idOf(info.fileName(), &interrupted);
            std::optional<JournalEntry> entry;
            if (!id.isEmpty() && info.size() <= largestEntry) {
                QFile file(info.filePath());
                if (file.open(QIODevice::ReadOnly)) entry = JournalEntry::decode(file.readAll());
            }
            if (!entry) {
                // A write that was cut short holds nothing the entry it was replacing does not.
                if (interrupted)
                    QFile::remove(info.filePath());
                else
                    keepAside(info.filePath(), session);
                continue;
            }
            const auto known = newest.find(id);
            if (known != newest.end() && known->second.modified >= info.lastModified()) {
                QFile::remove(info.filePath());  // an older version of the same document
                continue;
            }
            if (known != newest.end()) QFile::remove(known->second.file);
            newest[id] = {info.filePath(), info.lastModified(), std::move(*entry)};
        }
        for (auto& [id, candidate] : newest) {
            const QString taken = newId();
            // A rename is atomic: at every moment the entry is in one session or the other.
            if (!QFile::rename(candidate.file, entryPath(taken))) {
                qWarning("quillory: a recovery journal could not be taken over from %s", qPrintable(candidate.file));
                continue;
            }
            found.push_back({candidate.modified, {taken, std::move(candidate.entry)}});
        }
        if (root.rmdir(session))
            lock.remove();
        else
            qWarning("quillory: the recovery folder %s could not be removed", qPrintable(session));
    }
    // Locks left without their session (an instance that ended while it was starting).
    for (const QFileInfo& info :
         root.entryInfoList({QStringLiteral("*.lock"), QStringLiteral("*.lock.new")}, QDir::Files)) {
        const QString session = info.fileName().left(info.fileName().indexOf(QLatin1Char('.')));
        if (session == session_ || root.exists(session)) continue;
        // One still being named may not be locked yet.
        if (info.suffix() == QLatin1String("new") && info.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
            continue;
        const TakenLock lock(info.filePath());
        if (lock.taken()) lock.remove();
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Recovered> result;
    result.reserve(found.size());
    for (auto& [modified, recovered] : found) result.push_back(std::move(recovered));
    return result;
}

void JournalFolder::keepAside(const QString& path, const QString& session) {
    const QString kept = root_ + QLatin1Char('/') + keptName;
    const QString target = kept + QLatin1Char('/') + session + QLatin1Char('-') + QFileInfo(path).fileName();
    if (ensureFolder(kept) && QFile::rename(path, target))
        qWarning("quillory: a file of the recovery folder that could not be used was kept as %s", qPrintable(target));
    else
        qWarning("quillory: a file of the recovery folder could not be used: %s", qPrintable(path));
}

Result<void> JournalFolder::write(const QString& id, const JournalEntry& entry) {
    if (session_.isEmpty()) return Result<void>::failure(openFailure_);
    // The folder may have been removed under a running program; it is made again.
    if (!ensureFolder(sessionPath())) return failure(sessionPath(), errno);
    const Result<void> written = FileWriter::writePrivate(entryPath(id), entry.encode());
    return written ? written : Result<void>::failure(QStringLiteral("%1: %2").arg(root_, written.error()));
}

void JournalFolder::remove(const QString& id) {
    if (!session_.isEmpty()) QFile::remove(entryPath(id));
}

void JournalFolder::close() {
    if (lock_ < 0) return;
    // Gone once empty; a session with entries left keeps them for the next start, which finds its lock free.
    if (QDir(root_).rmdir(session_)) ::unlink(QFile::encodeName(sessionPath() + QStringLiteral(".lock")).constData());
    ::close(lock_);
    lock_ = -1;
}
