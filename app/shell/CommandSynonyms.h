#pragma once

#include <QString>

// The words people type for a command besides its title, in English and Korean: "word count" for Document
// Statistics, "bullet" for Bulleted List. Keyed by the command's English title.
class CommandSynonyms {
public:
    // Space-separated words and phrases; "" for a command without synonyms.
    static QString of(const QString& englishTitle);
};
