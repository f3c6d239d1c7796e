#include "shell/MainMenu.h"

#include <QAction>
#include <QMenu>

#include "shell/ExtraCommand.h"
#include "shell/Localization.h"
#include "shell/ResponderChain.h"

namespace {

constexpr Modifiers shift = Modifier::shift;
constexpr Modifiers control = Modifier::control;
constexpr Modifiers option = Modifier::option;
constexpr Modifiers command = Modifier::command;

// The menu bar's menus with the letter that opens each with Alt.
struct MenuTitle {
    const char* title;
    QChar mnemonic;
};
const MenuTitle menuTitles[] = {{"Quillory", u'Q'}, {"File", u'F'},   {"Edit", u'E'}, {"Selection", u'S'},
                                {"Lines", u'L'},    {"Format", u'O'}, {"Go", u'G'},   {"View", u'V'},
                                {"Window", u'W'},   {"Help", u'H'}};

// The title with its mnemonic marked: on the letter when the shown title has it, else appended as "(&X)", as
// translated menus usually show it.
QString withMnemonic(const QString& shown, QChar mnemonic) {
    const qsizetype at = shown.indexOf(mnemonic, 0, Qt::CaseInsensitive);
    if (at >= 0) return QString(shown).insert(at, u'&');
    return shown + QStringLiteral("(&") + mnemonic + u')';
}

struct FindItem {
    const char* title;
    const char* key;
    int code;  // the find bar's action: 1 show, 2 next, 3 previous, 12 show replace
    bool shift;
};
const FindItem findItems[] = {{"Find…", "f", 1, false},
                              {"Find Next", "g", 2, false},
                              {"Find Previous", "g", 3, true},
                              {"Find and Replace…", "f", 12, true}};

struct WrapItem {
    const char* title;
    const char* key;
};
const WrapItem wrapItems[] = {{"Bold", "b"}, {"Italic", "i"}, {"Inline Code", "e"}, {"Link", "k"}};  // tag = index

const char* const modeTitles[] = {"Source", "Side by Side", "Reading"};  // tag = the mode's raw value

}  // namespace

MainMenu::MainMenu(QObject* application, ResponderChain& chain, bool feedback)
    : application_(application), chain_(chain) {
    QList<QMenu*> byTitle;
    for (const MenuTitle& title : menuTitles) byTitle.append(menu(title.title));
    QMenu* appMenu = byTitle[0];
    QMenu* file = byTitle[1];
    QMenu* edit = byTitle[2];
    QMenu* selection = byTitle[3];
    QMenu* lines = byTitle[4];
    QMenu* format = byTitle[5];
    QMenu* go = byTitle[6];
    view_ = byTitle[7];
    window_ = byTitle[8];

    makeApplicationMenu(appMenu);
    makeFileMenu(file);
    makeEditMenu(edit);
    makeFormatMenu(format);
    makeGoMenu(go);
    makeViewMenu(view_);
    // Indexed by CommandGroup: folder, edit, selection, lines, format, go, view.
    placeExtraCommands({file, edit, selection, lines, format, go, view_});
    makeWindowMenu(window_);
    makeHelpMenu(byTitle[9], feedback);
}

MainMenu::~MainMenu() { qDeleteAll(menus_); }

QMenu* MainMenu::menu(const QString& title) {
    const auto* entry = std::find_if(std::begin(menuTitles), std::end(menuTitles),
                                     [&title](const MenuTitle& each) { return title == each.title; });
    auto* submenu = new QMenu;  // not parented: every window's menu bar shows it
    const QString shown = Localization::text(title);
    submenu->setTitle(withMnemonic(shown, entry->mnemonic));
    submenu->setProperty("englishTitle", title);
    submenu->setProperty("shownTitle", shown);
    chain_.watch(submenu);
    menus_.append(submenu);
    return submenu;
}

QAction* MainMenu::item(QMenu* menu, const QString& title, const QString& action, const KeyEquivalent& key,
                        QObject* target) {
    QAction* item = menu->addAction(Localization::text(title));
    item->setProperty("englishTitle", title);
    item->setProperty("action", action);
    key.applyTo(item);
    if (target) item->setProperty("target", QVariant::fromValue(target));
    chain_.dispatch(item);
    return item;
}

void MainMenu::makeApplicationMenu(QMenu* menu) {
    item(menu, "About Quillory", "orderFrontStandardAboutPanel:", {}, application_);
    item(menu, "Set as Default Markdown App…", "setDefault", {}, application_);
    menu->addSeparator();
    item(menu, "Quit Quillory", "terminate:", {"q", command}, application_);
}

void MainMenu::makeFileMenu(QMenu* menu) {
    item(menu, "New", "newFile:", {"n", command}, application_);
    item(menu, "New Tab", "newWindowForTab:", {"t", command});
    item(menu, "Open…", "chooseFiles:", {"o", command}, application_);
    item(menu, "Open Folder…", "chooseFolder:", {"o", option | command}, application_);
    openRecent_ = menu->addMenu(Localization::text("Open Recent"));
    openRecent_->setProperty("englishTitle", "Open Recent");
    openRecent_->menuAction()->setProperty("englishTitle", "Open Recent");
    item(openRecent_, "Clear Menu", "clearRecentDocuments:");
    menu->addSeparator();
    item(menu, "Close", "performClose:", {"w", command});
    item(menu, "Save…", "saveDocument:", {"s", command});
    item(menu, "Save As…", "saveDocumentAs:", {"s", shift | command});
    // The document controller is past the end of the chain, so "Save All" works with no window open.
    item(menu, "Save All", "saveAllDocuments:", {"s", option | command}, application_);
    item(menu, "Revert to Saved…", "revertDocumentToSaved:");
    menu->addSeparator();
    item(menu, "Print Preview / Save PDF…", "printPreview:", {"p", option | command});
}

void MainMenu::makeEditMenu(QMenu* menu) {
    item(menu, "Undo", "undo:", {"z", command});
    item(menu, "Redo", "redo:", {"z", shift | command});
    menu->addSeparator();
    item(menu, "Cut", "cut:", {"x", command});
    item(menu, "Copy", "copy:", {"c", command});
    item(menu, "Paste", "paste:", {"v", command});
    item(menu, "Select All", "selectAll:", {"a", command});
    menu->addSeparator();
    for (const FindItem& find : findItems) {
        item(menu, find.title, "findText:", {find.key, find.shift ? shift | command : command})
            ->setProperty("tag", find.code);
    }
}

void MainMenu::makeFormatMenu(QMenu* menu) {
    for (int tag = 0; tag < int(std::size(wrapItems)); ++tag) {
        item(menu, wrapItems[tag].title, "wrap:", {wrapItems[tag].key, command})->setProperty("tag", tag);
    }
    menu->addSeparator();
    item(menu, "Insert Block…", "insertBlock:", {"/", command});
    insert_ = menu->addMenu(Localization::text("Insert"));
    insert_->setProperty("englishTitle", "Insert");
    insert_->setProperty("shownTitle", insert_->title());
    insert_->menuAction()->setProperty("englishTitle", "Insert");
    chain_.watch(insert_);
    for (const ExtraCommand& row : ExtraCommand::inserts()) extraItem(insert_, row);
}

void MainMenu::makeGoMenu(QMenu* menu) {
    item(menu, "Command Palette…", "showCommands:", {"p", shift | command}, application_);
    item(menu, "Quick Open…", "showFiles:", {"p", command}, application_);
    item(menu, "Go to Heading…", "findHeading:", {"o", shift | command});
    item(menu, "Go to Line…", "findLine:", {"g", control});
    item(menu, "Find in Folder…", "findProject:", {"f", option | command});
    item(menu, "Document Outline", "outline:");
}

void MainMenu::makeViewMenu(QMenu* menu) {
    for (int tag = 0; tag < int(std::size(modeTitles)); ++tag) {
        item(menu, modeTitles[tag], "switchMode:", {QString::number(tag + 1), command})->setProperty("tag", tag);
    }
    menu->addSeparator();
    item(menu, "Zoom In", "fontLarger:", {"=", command});
    item(menu, "Zoom Out", "fontSmaller:", {"-", command});
    item(menu, "Actual Size", "fontNormal:", {"0", command});
    item(menu, "Enter Full Screen", "toggleFullScreen:", {"f", control | command});
}

void MainMenu::makeWindowMenu(QMenu* menu) {
    item(menu, "Minimize", "performMiniaturize:", {"m", command});
    item(menu, "Zoom", "performZoom:");
    item(menu, "Bring All to Front", "arrangeInFront:");
}

void MainMenu::makeHelpMenu(QMenu* menu, bool feedback) {
    item(menu, "Keyboard Shortcuts…", "showShortcuts:", {"/", option | command}, application_);
    if (feedback) item(menu, "Send Feedback…", "showFeedback", {}, application_);
    item(menu, "Draft Feedback…", "draftFeedback", {}, application_);
    item(menu, "Open Example Document", "showExample", {}, application_);
    item(menu, "Third-Party Notices", "showNotices", {}, application_);
}

void MainMenu::placeExtraCommands(const QList<QMenu*>& byGroup) {
    const CommandGroup order[] = {CommandGroup::folder, CommandGroup::lines, CommandGroup::selection,
                                  CommandGroup::format, CommandGroup::view,  CommandGroup::go,
                                  CommandGroup::edit};
    for (CommandGroup group : order) {
        QMenu* menu = byGroup[static_cast<int>(group)];
        if (!menu->isEmpty()) menu->addSeparator();
        for (const ExtraCommand& row : ExtraCommand::all()) {
            if (row.group == group) extraItem(menu, row);
        }
    }
}

QAction* MainMenu::extraItem(QMenu* menu, const ExtraCommand& row) {
    QAction* extra = item(menu, row.title, "performExtra:", row.key);
    extra->setData(QVariant::fromValue(row));
    return extra;
}
