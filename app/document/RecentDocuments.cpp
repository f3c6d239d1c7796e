/*
 * Stores the list as plain local paths under one settings key, read afresh on each call, so
 * separate objects share it.
 */
#include "document/RecentDocuments.h"

#include <QStringList>

#include "shell/Settings.h"

namespace {
constexpr auto key = "recentDocuments";
}

QList<QUrl> RecentDocuments::urls() const {
    QList<QUrl> result;
    for (const QString& path : Settings::make().value(key).toStringList())
        if (!path.isEmpty()) result.append(QUrl::fromLocalFile(path));
    return result;
}

void RecentDocuments::note(const QUrl& url) {
    if (!url.isLocalFile()) return;
    auto settings = Settings::make();
    QStringList paths = settings.value(key).toStringList();
    const QString path = url.toLocalFile();
    // Removing the path first avoids duplicates: noting b in [a, b] gives [b, a]. An eleventh path
    // pushes the oldest out.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > limit) paths.removeLast();
    settings.setValue(key, paths);
}

void RecentDocuments::clear() { Settings::make().remove(key); }
