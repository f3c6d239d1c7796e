#pragma once

#include <QHash>
#include <QString>

// The Korean titles the command search matches in whatever language the interface shows: the Korean translation
// the application ships, asked once for the title of every menu and command. A missing translation leaves both
// tables empty: English titles, synonyms and shortcuts still find every command.
class KoreanTitles {
public:
    // English title → Korean title.
    static const QHash<QString, QString>& translations();
    // Korean title → English title; when one Korean title translates several English ones, the English title
    // that sorts first wins.
    static const QHash<QString, QString>& englishTitles();
};
