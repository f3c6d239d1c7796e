/*
 * Collects the English title of every menu, submenu and command and builds both lookup directions
 * from them in one pass. The tables are made on the first call to either accessor and never change
 * afterwards, so the returned references stay valid.
 */
#include "shell/KoreanTitles.h"

#include <QStringList>

#include "shell/CommandRegistry.h"
#include "shell/ExtraCommand.h"
#include "shell/Localization.h"

namespace {

// The titles of the menus, their submenus and every command in them, English.
QStringList commandTitles() {
    QStringList titles;
    for (const CommandRegistry::Menu& menu : CommandRegistry::menuBar()) {
        titles.append(menu.title);
        for (const CommandRegistry::Entry& entry : menu.entries)
            if (const auto* submenu = std::get_if<CommandRegistry::Submenu>(&entry)) titles.append(submenu->title);
    }
    for (const CommandRow* row : CommandRegistry::rows()) titles.append(row->title);
    for (const ExtraCommand& row : ExtraCommand::all()) titles.append(row.title);
    for (const ExtraCommand& row : ExtraCommand::inserts()) titles.append(row.title);
    return titles;
}

struct Tables {
    QHash<QString, QString> translations;
    QHash<QString, QString> englishTitles;
};

const Tables& tables() {
    // A function-local static is initialised once, even when several threads ask first.
    static const Tables made = [] {
        Tables result;
        for (const QString& english : commandTitles()) {
            const QString korean = Localization::korean(english);
            // Untranslated titles are skipped; otherwise they would all share the empty string as
            // their Korean key.
            if (korean.isEmpty()) continue;
            result.translations.insert(english, korean);
            const auto known = result.englishTitles.constFind(korean);
            // Titles arrive in menu order, not sorted. If "B" is stored for a Korean title and "A"
            // follows, "A" replaces it; a later "C" changes nothing.
            if (known == result.englishTitles.cend() || english < *known) result.englishTitles.insert(korean, english);
        }
        return result;
    }();
    return made;
}

}  // namespace

const QHash<QString, QString>& KoreanTitles::translations() { return tables().translations; }

const QHash<QString, QString>& KoreanTitles::englishTitles() { return tables().englishTitles; }
