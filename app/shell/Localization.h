#pragma once

#include <QString>

class QLocale;

// The one lookup for every text the user sees, keyed by its English text. Without a translation the English
// text shows.
class Localization {
public:
    static QString text(const char* english);
    static QString text(const QString& english);
    // A text with a count, "%ld documents": the form the language uses for `count`, with the count in its place.
    // Untranslated, the English text names the plural and drops its final "s" for a count of one.
    static QString text(const char* english, qint64 count);

    // Loads the translation of `locale`'s language when the application has one; false when it has none.
    static bool install(const QLocale& locale);

    // The Korean title of an English text ("" when there is none), whatever language the interface shows; the
    // command search matches it.
    static QString korean(const QString& english);
    // The English text that `shown` (English, or its translation) was looked up with; `shown` itself when unknown.
    // Several English texts with one translation resolve to the one that sorts first.
    static QString english(const QString& shown);

    static constexpr const char* context = "Quillory";
};
