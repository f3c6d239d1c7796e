/*
 * Looks up interface texts by their English source and remembers each source, so that a shown text
 * can be traced back to it. Forward lookups go through the translators installed in the
 * application, while Korean titles come from a separate table that is never installed. The set of
 * remembered texts is shared and guarded by a mutex; a translation can be traced back only after
 * its English text has been looked up.
 */
#include "shell/Localization.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTranslator>

#include "platform/KeyNameTranslator.h"

namespace {

const char* const directory = ":/translations";

// Every English text looked up so far: the keys english() can map a translation back to.
struct Registry {
    QMutex mutex;
    QSet<QString> texts;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

const QTranslator& koreanTable() {
    static const QTranslator* table = [] {
        auto* translator = new QTranslator;                                // lives for the process
        (void)translator->load(QStringLiteral("quillory_ko"), directory);  // a missing table leaves it empty
        return translator;
    }();
    return *table;
}

}  // namespace

QString Localization::text(const char* english) { return text(QString::fromUtf8(english)); }

QString Localization::text(const QString& english) {
    {
        // The lock covers the insertion alone and is released before Qt translates.
        QMutexLocker lock(&registry().mutex);
        registry().texts.insert(english);
    }
    const QString translated = QCoreApplication::translate(context, english.toUtf8().constData());
    // Qt returns the source text when no translator knows it; this check covers a translation that
    // is itself empty.
    return translated.isEmpty() ? english : translated;
}

QString Localization::text(const char* english, qint64 count) {
    const QString source = QString::fromUtf8(english);
    {
        QMutexLocker lock(&registry().mutex);
        registry().texts.insert(source);
    }
    QString shown = QCoreApplication::translate(context, english, nullptr, static_cast<int>(count));
    // A result equal to the source counts as untranslated and gets the English singular rule: "%ld
    // documents" with a count of 1 becomes "%ld document", then "1 document".
    if (shown.isEmpty() || shown == source) {
        shown = source;
        if (count == 1 && shown.endsWith(QLatin1Char('s'))) shown.chop(1);
    }
    // Qt fills in "%n" by itself but not "%ld", so the number is placed here.
    return shown.replace(QStringLiteral("%ld"), QString::number(count));
}

bool Localization::install(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Loading comes first, so a language without a translation leaves the application with no new
    // translator.
    if (!translator->load(locale, QStringLiteral("quillory"), QStringLiteral("_"), directory)) {
        delete translator;
        return false;
    }
    // Qt's own texts (dialog buttons, the file dialog) in the same language, when the system has them; key names
    // as the keys show them.
    auto* qtTexts = new QTranslator(QCoreApplication::instance());
    if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts);
    } else {
        delete qtTexts;
    }
    // Qt searches translators from the last installed to the first. The application's own texts
    // therefore go in last and win over the key names, which win over Qt's texts.
    QCoreApplication::installTranslator(new KeyNameTranslator(QCoreApplication::instance()));
    return QCoreApplication::installTranslator(translator);
}

QString Localization::korean(const QString& english) {
    // Asks the table directly, past the installed translators, so the result does not depend on
    // the interface language.
    return koreanTable().translate(context, english.toUtf8().constData());
}

QString Localization::english(const QString& shown) {
    QSet<QString> texts;
    {
        QMutexLocker lock(&registry().mutex);
        if (registry().texts.contains(shown)) return shown;
        // Works on a copy so that the translations below run without holding the lock.
        texts = registry().texts;
    }
    std::optional<QString> best;
    for (const QString& english : texts) {
        // Tests Korean as well as the interface language, so a Korean title resolves under any
        // interface.
        const bool match =
            korean(english) == shown || QCoreApplication::translate(context, english.toUtf8().constData()) == shown;
        // A QSet has no fixed order; keeping the smallest match makes the answer the same on every
        // run.
        if (match && (!best || english < *best)) best = english;
    }
    return best.value_or(shown);
}
