/*
 * Checks words and fetches suggestions through Enchant, whose functions are looked up by name when
 * first needed. enchant() yields a full table of functions or null, and the constructor goes from
 * there to a broker and then a dictionary; a failure at any step leaves `dictionary_` null. The
 * queries test that pointer alone, since a dictionary implies both a broker and a loaded library.
 * Words are passed as UTF-8 with their length in bytes.
 */
#include "source/SpellDictionary.h"

#include <enchant.h>

#include <QLibrary>
#include <QSet>
#include <QtDebug>
#include <type_traits>

namespace {

// Enchant is loaded with the first dictionary rather than linked, so that a session that never checks
// spelling never maps it (spell checking is off by default).
struct Enchant {
    // decltype takes the signatures from Enchant's header without evaluating the names, so no
    // link-time reference to the library arises.
    decltype(&enchant_broker_init) brokerInit = nullptr;
    decltype(&enchant_broker_free) brokerFree = nullptr;
    decltype(&enchant_broker_request_dict) requestDict = nullptr;
    decltype(&enchant_broker_free_dict) freeDict = nullptr;
    decltype(&enchant_dict_check) check = nullptr;
    decltype(&enchant_dict_suggest) suggest = nullptr;
    decltype(&enchant_dict_free_string_list) freeStringList = nullptr;

    // One missing symbol counts as a missing library, so callers need not test single pointers.
    bool isComplete() const {
        return brokerInit && brokerFree && requestDict && freeDict && check && suggest && freeStringList;
    }
};

// The library's functions, or none of them when it is missing; loaded once and never unloaded.
const Enchant* enchant() {
    // A static local is initialised once, even with several threads calling. A failed load is
    // remembered too, so a library installed later is found only by a new process.
    static const Enchant functions = [] {
        Enchant found;
        // Destroying a QLibrary does not unload it, so the resolved pointers stay valid after this
        // local is gone.
        QLibrary library(QStringLiteral("enchant-2"), 2);
        if (!library.load()) return found;
        const auto resolve = [&library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        };
        resolve(found.brokerInit, "enchant_broker_init");
        resolve(found.brokerFree, "enchant_broker_free");
        resolve(found.requestDict, "enchant_broker_request_dict");
        resolve(found.freeDict, "enchant_broker_free_dict");
        resolve(found.check, "enchant_dict_check");
        resolve(found.suggest, "enchant_dict_suggest");
        resolve(found.freeStringList, "enchant_dict_free_string_list");
        return found;
    }();
    return functions.isComplete() ? &functions : nullptr;
}

// Reports a language that cannot be checked, once per language and process.
void reportMissing(const QString& language, bool libraryLoaded) {
    static QSet<QString> reported;
    if (reported.contains(language)) return;
    reported.insert(language);
    if (libraryLoaded)
        qWarning("Spell checking: no %s dictionary is installed; words are not checked", qUtf8Printable(language));
    else
        qWarning("Spell checking: the Enchant library is not installed; words in %s are not checked",
                 qUtf8Printable(language));
}

}  // namespace

SpellDictionary::SpellDictionary(const QString& language) {
    const Enchant* library = enchant();
    if (library) broker_ = library->brokerInit();
    if (broker_) dictionary_ = library->requestDict(broker_, language.toUtf8().constData());
    // Reached for a missing library, a failed broker and a missing dictionary alike; the second
    // argument selects the message.
    if (!dictionary_) reportMissing(language, library != nullptr);
}

bool SpellDictionary::libraryAvailable() { return enchant() != nullptr; }

SpellDictionary::~SpellDictionary() {
    // A broker exists only when the library was loaded.
    if (!broker_) return;
    // The dictionary belongs to the broker, so it is released first.
    if (dictionary_) enchant()->freeDict(broker_, dictionary_);
    enchant()->brokerFree(broker_);
}

bool SpellDictionary::check(const QString& word) const {
    if (!dictionary_) return true;
    const QByteArray bytes = word.toUtf8();
    // Enchant answers 0 for a known word; any other result, an error included, reads as
    // misspelled.
    return enchant()->check(dictionary_, bytes.constData(), bytes.size()) == 0;
}

QStringList SpellDictionary::suggestions(const QString& word) const {
    QStringList result;
    if (!dictionary_) return result;
    const QByteArray bytes = word.toUtf8();
    size_t count = 0;
    // Enchant owns the list and its strings. They are copied into QStrings before the list is
    // handed back; when there is no list, `count` stays 0 and the loop does not run.
    char** list = enchant()->suggest(dictionary_, bytes.constData(), bytes.size(), &count);
    for (size_t i = 0; i < count; ++i) result.append(QString::fromUtf8(list[i]));
    if (list) enchant()->freeStringList(dictionary_, list);
    return result;
}
