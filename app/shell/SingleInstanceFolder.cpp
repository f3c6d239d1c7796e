/*
 * Chooses the socket's folder by one test applied to each candidate: inspect() reads the status
 * without following links, judge() turns it into a verdict, and locate() takes the first candidate
 * found private.
 */
#include "shell/SingleInstanceFolder.h"

#include <QFile>

namespace SingleInstanceFolder {

// Expects a status from lstat; stat would describe a link's target, and the first test could never
// match.
Verdict judge(const struct stat& status, uid_t user) {
    if (S_ISLNK(status.st_mode)) return Verdict::SymbolicLink;
    if (!S_ISDIR(status.st_mode)) return Verdict::NotAFolder;
    if (status.st_uid != user) return Verdict::OwnedByAnotherUser;
    // One bit for group or others is enough to refuse: 0700 passes, 0750 does not.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) return Verdict::OpenToOthers;
    return Verdict::Private;
}

Verdict inspect(const QString& path, uid_t user) {
    struct stat status {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0) return Verdict::Absent;
    return judge(status, user);
}

QString describe(Verdict verdict) {
    switch (verdict) {
        case Verdict::Private:
            return QStringLiteral("is private");
        case Verdict::Absent:
            return QStringLiteral("is missing or cannot be read");
        case Verdict::SymbolicLink:
            return QStringLiteral("is a symbolic link");
        case Verdict::NotAFolder:
            return QStringLiteral("is not a folder");
        case Verdict::OwnedByAnotherUser:
            return QStringLiteral("belongs to another user");
        case Verdict::OpenToOthers:
            return QStringLiteral("is open to other users");
    }
    return {};
}

QString locate(const QString& runtimeFolder, const QString& temporaryRoot, uid_t user) {
    if (runtimeFolder.startsWith(u'/') && inspect(runtimeFolder, user) == Verdict::Private) return runtimeFolder;
    // The shared temporary folder is sticky, so once this folder is ours no one else can move or replace it.
    const QString own = temporaryRoot + QStringLiteral("/quillory-") + QString::number(user);
    ::mkdir(QFile::encodeName(own).constData(), S_IRWXU);
    // The result of mkdir is not needed: it also fails when the folder already exists, and this
    // check decides in both cases.
    return inspect(own, user) == Verdict::Private ? own : QString();
}

}  // namespace SingleInstanceFolder
