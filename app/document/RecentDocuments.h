#pragma once

#include <QList>
#include <QUrl>

// The files the user opened or saved lately, most recent first; kept in the settings across restarts.
class RecentDocuments {
public:
    static constexpr int limit = 10;

    QList<QUrl> urls() const;
    void note(const QUrl& url);  // moves `url` to the front
    void clear();
};
