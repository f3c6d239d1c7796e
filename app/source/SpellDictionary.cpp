#include "source/SpellDictionary.h"

#include <enchant.h>

SpellDictionary::SpellDictionary(const QString& language) : broker_(enchant_broker_init()) {
    if (broker_) dictionary_ = enchant_broker_request_dict(broker_, language.toUtf8().constData());
}

SpellDictionary::~SpellDictionary() {
    if (dictionary_) enchant_broker_free_dict(broker_, dictionary_);
    if (broker_) enchant_broker_free(broker_);
}

bool SpellDictionary::check(const QString& word) const {
    if (!dictionary_) return true;
    const QByteArray bytes = word.toUtf8();
    return enchant_dict_check(dictionary_, bytes.constData(), bytes.size()) == 0;
}

QStringList SpellDictionary::suggestions(const QString& word) const {
    QStringList result;
    if (!dictionary_) return result;
    const QByteArray bytes = word.toUtf8();
    size_t count = 0;
    char** list = enchant_dict_suggest(dictionary_, bytes.constData(), bytes.size(), &count);
    for (size_t i = 0; i < count; ++i) result.append(QString::fromUtf8(list[i]));
    if (list) enchant_dict_free_string_list(dictionary_, list);
    return result;
}
