#pragma once

#include <QString>
#include <QStringList>

struct str_enchant_broker;
struct str_enchant_dict;

// One Enchant dictionary. Without the dictionary (or without Enchant) every word counts as correct, and the
// first such dictionary of a language says so once on the log, so that nobody takes silence for good spelling.
class SpellDictionary {
public:
    explicit SpellDictionary(const QString& language = QStringLiteral("en_US"));
    // Whether the Enchant library could be loaded.
    static bool libraryAvailable();
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    bool isAvailable() const { return dictionary_ != nullptr; }
    bool check(const QString& word) const;
    QStringList suggestions(const QString& word) const;

private:
    str_enchant_broker* broker_ = nullptr;
    str_enchant_dict* dictionary_ = nullptr;
};
