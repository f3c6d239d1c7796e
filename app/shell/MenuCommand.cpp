#include "shell/MenuCommand.h"

#include <QAction>
#include <QHash>
#include <QMenu>

#include "platform/KeyNames.h"
#include "shell/CommandRegistry.h"
#include "shell/CommandSynonyms.h"
#include "shell/KeyEquivalent.h"
#include "shell/KoreanTitles.h"
#include "shell/Localization.h"

namespace {

// Items the palette never offers: leaving the application and arranging all its windows.
bool isExcluded(CommandId id) { return id == CommandId::quit || id == CommandId::bringAllToFront; }

// The words a chord can be searched by: the role names and this platform's key names.
QString shortcutWords(QString chord) {
    chord.replace(u'⌘', " cmd command ctrl control ");
    chord.replace(u'⇧', " shift ");
    chord.replace(u'⌥', " alt option ");
    chord.replace(u'⌃', " super meta win ");
    return chord;
}

QString normalized(const QString& text) { return text.normalized(QString::NormalizationForm_C).toLower(); }

QString englishTitle(const QAction* item) {
    const QString title = item->property("englishTitle").toString();
    return title.isEmpty() ? item->text() : title;
}

}  // namespace

MenuCommand::MenuCommand(QAction* item, const QString& category)
    : item(item),
      category(category),
      titleKey(normalized(item->text())),
      names(normalized(aliases(englishTitle(item)))) {
    const QString chord = shortcut(item);
    QStringList words{aliases(category), names, chord, shortcutWords(chord)};
    if (!chord.isEmpty()) words.append(KeyNames::render(chord).replace(u'+', u' '));
    keywords = normalized(words.join(u' '));
}

QList<MenuCommand> MenuCommand::collect(const QList<QMenu*>& menuBar) {
    QList<MenuCommand> commands;
    for (QMenu* menu : menuBar) {
        for (QAction* item : menu->actions()) {
            const std::optional<CommandId> id = CommandRegistry::idOf(item);
            if (item->isSeparator() || item->menu() || !id || isExcluded(*id)) continue;
            commands.append(MenuCommand(item, menu->property("shownTitle").toString()));
        }
    }
    return commands;
}

QString MenuCommand::shortcut(const QAction* item) { return KeyEquivalent::of(item).chord(); }

QString MenuCommand::aliases(const QString& title) {
    // A Korean title leads back through the Korean table; a title of another interface language through the one
    // lookup that translated it.
    const auto korean = KoreanTitles::englishTitles().constFind(title);
    const QString english = korean != KoreanTitles::englishTitles().cend() ? *korean : Localization::english(title);
    return english + u' ' + KoreanTitles::translations().value(english) + u' ' + CommandSynonyms::of(english);
}
