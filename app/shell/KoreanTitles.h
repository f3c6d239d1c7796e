#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The Korean titles the command search matches in whatever language the interface shows, read once from the
// Korean translation the application ships (:/translations/quillory_ko.qm). A missing or unreadable translation
// leaves both tables empty: English titles, synonyms and shortcuts still find every command.
class KoreanTitles {
public:
    // English title → Korean title.
    static const QHash<QString, QString>& translations();
    // Korean title → English title; when one Korean title translates several English ones, the English title
    // that sorts first wins.
    static const QHash<QString, QString>& englishTitles();

    // One message of a compiled translation.
    struct Message {
        QString context;
        QString source;
        QString translation;
    };
    // Every message of a compiled translation (.qm), in file order; none when the data is not one.
    static std::optional<QList<Message>> read(QByteArrayView compiled);
};
