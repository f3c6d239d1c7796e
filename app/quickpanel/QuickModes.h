#pragma once

#include <QString>
#include <optional>

#include "shell/QuickMode.h"

// What each quick panel mode shows: its title (also its raw value), its symbol, the prompt of the search field and
// the key hints under the list. The titles, prompts and hints are English here and shown localized.
namespace QuickModes {

const char* title(QuickMode mode);
const char* symbol(QuickMode mode);
const char* prompt(QuickMode mode);
// The mode whose title is `title`; none for any other text.
std::optional<QuickMode> fromTitle(const QString& title);
// The localized key hints under the list, in this platform's key names.
QString footerHint(QuickMode mode);

// The mode that answers a query and the text it searches with: in Quick Open and the command palette a first
// character ">" (commands), "@" (headings), ":" (lines) or "#" (folder text) hands the rest to another mode.
struct Answer {
    QuickMode mode;
    QString text;
};
Answer answering(QuickMode panelMode, const QString& query);

}  // namespace QuickModes
