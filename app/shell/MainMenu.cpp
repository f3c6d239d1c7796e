/*
 * Builds the menus from the command registry in two passes: the constructor creates the listed
 * menus and items, then the extra commands are appended to the finished menus. Each item gets a
 * localized title, its English title as a property, a key and a command id, and is then handed to
 * the responder chain. The chain is held by reference and must live as long as items can still be
 * added. Lookups use the English titles, so they work in any interface language.
 */
#include "shell/MainMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "shell/CommandRegistry.h"
#include "shell/ExtraCommand.h"
#include "shell/Localization.h"
#include "shell/ResponderChain.h"

namespace {

// The title with its mnemonic marked: on the letter when the shown title has it, else appended as "(&X)", as
// translated menus usually show it.
QString withMnemonic(const QString& shown, QChar mnemonic) {
    const qsizetype at = shown.indexOf(mnemonic, 0, Qt::CaseInsensitive);
    // "Format" with the mnemonic O becomes "F&ormat"; a title without that letter, such as "파일"
    // with F, becomes "파일(&F)".
    if (at >= 0) return QString(shown).insert(at, u'&');
    return shown + QStringLiteral("(&") + mnemonic + u')';
}

bool isMode(CommandId id) {
    return id == CommandId::sourceMode || id == CommandId::splitMode || id == CommandId::readingMode;
}

// Commands that switch something on and off show its state with a check mark.
bool isToggle(const EditorAction& action) {
    using Kind = EditorAction::Kind;
    return action.kind() == Kind::lineNumbers || action.kind() == Kind::wordWrap || action.kind() == Kind::spelling;
}

// Beside the table's chords, the keys tabs are switched with in Linux applications; the menu shows the first.
QList<QKeySequence> tabKeys(const EditorAction& action) {
    switch (action.kind()) {
        case EditorAction::Kind::nextTab:
            return {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)};
        case EditorAction::Kind::previousTab:
            // Qt reports Shift+Tab as Backtab, so the same keys are listed under both names.
            return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
        default:
            return {};
    }
}

}  // namespace

MainMenu::MainMenu(ResponderChain& chain, bool feedback) : chain_(chain) {
    for (const CommandRegistry::Menu& listed : CommandRegistry::menuBar()) {
        auto* menu = new QMenu;  // not parented: every window's menu bar shows it
        const QString shown = Localization::text(listed.title);
        menu->setTitle(withMnemonic(shown, listed.mnemonic));
        menu->setProperty("englishTitle", listed.title);
        // Kept apart from title(), which contains the "&" mark.
        menu->setProperty("shownTitle", shown);
        chain_.watch(menu);
        menus_.append(menu);
        // Declared inside the loop, so a group never reaches beyond one menu.
        QActionGroup* modes = nullptr;
        for (const CommandRegistry::Entry& entry : listed.entries) {
            if (std::holds_alternative<CommandRegistry::Separator>(entry)) {
                menu->addSeparator();
            } else if (const auto* filled = std::get_if<CommandRegistry::Submenu>(&entry)) {
                QMenu* made = submenu(menu, filled->title);
                if (filled->kind == CommandRegistry::Submenu::Kind::openRecent) {
                    openRecent_ = made;
                } else {
                    // Every kind other than openRecent lands here, so a new kind of submenu needs
                    // its own branch or it would replace the Insert menu.
                    insert_ = made;
                    for (const ExtraCommand& insertion : ExtraCommand::inserts()) extraItem(insert_, insertion);
                }
            } else {
                const auto& row = std::get<CommandRow>(entry);
                // Skipped before the item is made, so its key is not bound either.
                if (row.id == CommandId::sendFeedback && !feedback) continue;
                QAction* added = item(menu, row);
                // The three modes are one choice: a radio group.
                if (isMode(row.id)) {
                    // The group is created at the first mode found and is exclusive by default:
                    // checking one mode unchecks the others. Its parent is the menu, which deletes
                    // it.
                    if (!modes) modes = new QActionGroup(menu);
                    added->setCheckable(true);
                    modes->addAction(added);
                }
            }
        }
    }
    // Must follow the loop, because it finds its target menus by searching menus_.
    placeExtraCommands();
}

// The top-level menus have no parent, so they are deleted here; submenus and items are children of
// their menus and go with them.
MainMenu::~MainMenu() { qDeleteAll(menus_); }

QMenu* MainMenu::menu(const QString& englishTitle) const {
    for (QMenu* each : menus_)
        if (each->property("englishTitle").toString() == englishTitle) return each;
    return nullptr;
}

QMenu* MainMenu::submenu(QMenu* parent, const QString& title) {
    QMenu* added = parent->addMenu(Localization::text(title));
    added->setProperty("englishTitle", title);
    // Submenu titles get no mnemonic, so the title can be stored as it is.
    added->setProperty("shownTitle", added->title());
    // The parent menu lists a submenu as this action, so the English title can be read from the
    // action as well as from the menu.
    added->menuAction()->setProperty("englishTitle", title);
    chain_.watch(added);
    return added;
}

QAction* MainMenu::item(QMenu* menu, const CommandRow& row) {
    QAction* item = menu->addAction(Localization::text(row.title));
    item->setProperty("englishTitle", row.title);
    row.key.applyTo(item);
    CommandRegistry::attach(item, row.id);
    chain_.dispatch(item);
    return item;
}

void MainMenu::placeExtraCommands() {
    // The groups in the order their menus receive them; Selection and Lines hold nothing before them.
    const std::pair<CommandGroup, const char*> order[] = {
        {CommandGroup::folder, "File"},   {CommandGroup::lines, "Lines"}, {CommandGroup::selection, "Selection"},
        {CommandGroup::format, "Format"}, {CommandGroup::view, "View"},   {CommandGroup::go, "Go"},
        {CommandGroup::edit, "Edit"}};
    for (const auto& [group, title] : order) {
        // Each title in the table above must name a menu the registry lists, since the result is
        // used without a null check.
        QMenu* target = menu(QString::fromLatin1(title));
        // The separator divides the extra commands from the items before them; an empty menu
        // starts without one.
        if (!target->isEmpty()) target->addSeparator();
        // The full list is scanned for each group, so commands keep their list order within a
        // menu.
        for (const ExtraCommand& row : ExtraCommand::all()) {
            if (row.group == group) extraItem(target, row);
        }
    }
}

QAction* MainMenu::extraItem(QMenu* menu, const ExtraCommand& row) {
    QAction* extra = menu->addAction(Localization::text(row.title));
    extra->setProperty("englishTitle", row.title);
    row.key.applyTo(extra);
    // setShortcuts replaces the whole list, so the chord set by applyTo is put back at the front,
    // where Qt takes the primary shortcut from. The next-tab item ends up with its chord, Ctrl+Tab
    // and Ctrl+PageDown.
    if (const QList<QKeySequence> alternates = tabKeys(row.action); !alternates.isEmpty())
        extra->setShortcuts(QList<QKeySequence>{extra->shortcut()} + alternates);
    CommandRegistry::attach(extra, CommandId::extra);
    // All extra commands share one id; the row stored here tells them apart.
    extra->setData(QVariant::fromValue(row));
    extra->setCheckable(isToggle(row.action));
    chain_.dispatch(extra);
    return extra;
}
