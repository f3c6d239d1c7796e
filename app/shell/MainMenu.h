#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "shell/KeyEquivalent.h"

class QAction;
class QMenu;
class QObject;
class ResponderChain;

// The menus of the menu bar, built once and shared by every window's QMenuBar: Quillory, File, Edit,
// Selection, Lines, Format, Go, View, Window, Help. Every item carries its "action" name, its "englishTitle",
// its key equivalent, and where it has them a "tag", a "target" and a represented object in QAction::data().
// Menus carry their "englishTitle" and their "shownTitle" (localized, without the mnemonic mark).
class MainMenu {
public:
    // `application` is the explicit target of the application's own items; `feedback` says whether "Send
    // Feedback…" exists.
    MainMenu(QObject* application, ResponderChain& chain, bool feedback);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    const QList<QMenu*>& menus() const { return menus_; }
    QMenu* openRecent() const { return openRecent_; }  // rebuilt and validated by the application as it opens
    QMenu* insert() const { return insert_; }
    QMenu* view() const { return view_; }
    QMenu* window() const { return window_; }

    // The one routine that adds an item: localized title, action name, key, explicit target (none: the focus
    // chain).
    QAction* item(QMenu* menu, const QString& title, const QString& action, const KeyEquivalent& key = {},
                  QObject* target = nullptr);

private:
    QMenu* menu(const QString& title);
    void makeApplicationMenu(QMenu* menu);
    void makeFileMenu(QMenu* menu);
    void makeEditMenu(QMenu* menu);
    void makeFormatMenu(QMenu* menu);
    void makeGoMenu(QMenu* menu);
    void makeViewMenu(QMenu* menu);
    void makeWindowMenu(QMenu* menu);
    void makeHelpMenu(QMenu* menu, bool feedback);
    void placeExtraCommands(const QList<QMenu*>& byGroup);
    QAction* extraItem(QMenu* menu, const struct ExtraCommand& row);

    QObject* application_;
    ResponderChain& chain_;
    QList<QMenu*> menus_;
    QMenu* openRecent_ = nullptr;
    QMenu* insert_ = nullptr;
    QMenu* view_ = nullptr;
    QMenu* window_ = nullptr;
};
