#pragma once

// Helpers the offscreen application tests share.

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <functional>
#include <optional>

#include "shell/ExtraCommand.h"

// Runs the event loop until `done` holds; false when `milliseconds` pass first.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The item of `menus` (submenus included) made from the extra command with this English title, or null.
inline QAction* extraItem(const QList<QMenu*>& menus, const QString& title) {
    QAction* found = nullptr;
    const std::function<void(const QList<QAction*>&)> search = [&](const QList<QAction*>& items) {
        for (QAction* each : items) {
            if (each->menu()) search(each->menu()->actions());
            const std::optional<ExtraCommand> row = ExtraCommand::of(each);
            if (row && row->title == title) found = each;
        }
    };
    for (QMenu* menu : menus) search(menu->actions());
    return found;
}

// Every item of `menus` that is not a separator or a submenu, submenus' items included, in menu order.
inline void forEachMenuItem(const QList<QMenu*>& menus, const std::function<void(QAction*)>& visit) {
    for (QMenu* menu : menus) {
        for (QAction* item : menu->actions()) {
            if (item->menu())
                forEachMenuItem({item->menu()}, visit);
            else if (!item->isSeparator())
                visit(item);
        }
    }
}
