#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <optional>

struct stat;

// What tells one version of a file from another without reading it: another program that writes the file changes
// its size or modification time, and one that replaces it (most save atomically) changes its inode.
struct FileIdentity {
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;  // since the epoch
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const FileIdentity&) const = default;

    static FileIdentity of(const struct stat& status);
    // The file `path` names now, following symbolic links; none when there is no such file.
    static std::optional<FileIdentity> ofPath(const QString& path);

    // Numbers as text: JSON's doubles would round nanoseconds.
    QJsonObject toJson() const;
    static std::optional<FileIdentity> fromJson(const QJsonObject& object);
};
