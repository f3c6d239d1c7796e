#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class ResponderChain;
struct CommandRow;
struct ExtraCommand;

// The menus of the menu bar, built once from the command registry and shared by every window's QMenuBar: Quillory,
// File, Edit, Selection, Lines, Format, Go, View, Window, Help. Every item carries its command (CommandRegistry::of),
// its "englishTitle", its key, and where it has one a represented object in QAction::data(). Menus carry their
// "englishTitle" and their "shownTitle" (localized, without the mnemonic mark).
class MainMenu {
public:
    // `feedback` says whether "Send Feedback…" exists.
    MainMenu(ResponderChain& chain, bool feedback);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    const QList<QMenu*>& menus() const { return menus_; }
    QMenu* openRecent() const { return openRecent_; }  // rebuilt and validated by the application as it opens
    QMenu* insert() const { return insert_; }
    QMenu* view() const { return menu("View"); }
    QMenu* window() const { return menu("Window"); }
    QMenu* menu(const QString& englishTitle) const;

    // The one routine that adds an item: the row's localized title, action name, key and handler.
    QAction* item(QMenu* menu, const CommandRow& row);

private:
    QMenu* submenu(QMenu* parent, const QString& title);
    void placeExtraCommands();
    QAction* extraItem(QMenu* menu, const ExtraCommand& row);

    ResponderChain& chain_;
    QList<QMenu*> menus_;
    QMenu* openRecent_ = nullptr;
    QMenu* insert_ = nullptr;
};
