#pragma once

#include <QString>
#include <QStringList>

struct str_enchant_broker;
struct str_enchant_dict;

// One Enchant dictionary; without the dictionary (or without Enchant) every word counts as correct.
class SpellDictionary {
public:
    explicit SpellDictionary(const QString& language = QStringLiteral("en_US"));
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
