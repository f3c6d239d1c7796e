/*
 * Gives the shell tests readable failure output and ways to look into menus. GoogleTest picks up
 * the PrintTo overloads when an assertion fails, and the menu helpers match on the dynamic
 * property englishTitle, not on the visible text. Both finders search one level, return the first
 * match and give null when there is none.
 */
#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <functional>
#include <ostream>

#include "shell/OpenRequest.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const OpenRequest& request, std::ostream* out) {
    PrintTo(request.path, out);
    if (request.line) *out << ':' << *request.line;
}

// Menu lookups by the English texts the items were made with.
inline QString englishTitle(const QAction* item) { return item->property("englishTitle").toString(); }

inline QAction* findItem(const QMenu* menu, const QString& title) {
    for (QAction* item : menu->actions()) {
        if (englishTitle(item) == title) return item;
    }
    return nullptr;
}

inline QMenu* findMenu(const QList<QMenu*>& menus, const QString& title) {
    for (QMenu* menu : menus) {
        if (menu->property("englishTitle").toString() == title) return menu;
    }
    return nullptr;
}

// Every item of the menus and their submenus, depth first.
inline void forEachItem(const QList<QMenu*>& menus, const std::function<void(QMenu*, QAction*)>& visit) {
    for (QMenu* menu : menus) {
        for (QAction* item : menu->actions()) {
            // An item that opens a submenu is not visited itself; its leaves are, each with the
            // menu that directly holds it.
            if (item->menu()) {
                forEachItem({item->menu()}, visit);
            } else {
                visit(menu, item);
            }
        }
    }
}
