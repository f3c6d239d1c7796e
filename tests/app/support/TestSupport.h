#pragma once

// Helpers the offscreen application tests share.

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "shell/ExtraCommand.h"

// The longest a test waits for asynchronous work: enough for a loaded two-core machine under the sanitizers. A wait
// ends as soon as its condition holds, so the figure costs nothing when all is well.
inline constexpr int patience = 30'000;

// Runs the event loop until `done` holds; false when `milliseconds` pass first.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = patience) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop until a marker timer started now has fired, twice `interval` long (a coarse timer may fire a
// twentieth late). Timers fire in the order they fall due, so by then every timer of at most `interval` started
// before has fired, however slowly the machine runs: a test that timed work did not happen waits for this.
inline void waitPastTimers(std::chrono::milliseconds interval) {
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    bool fired = false;
    QObject::connect(&marker, &QTimer::timeout, [&fired] { fired = true; });
    marker.start(2 * interval);
    waitFor([&fired] { return fired; });
}

// Runs `steps` in order from the event loop, each started by a precise timer `gap` after the one before began. A
// longer timer a step starts falls due after the next step has begun, however slowly the machine runs, so a quiet
// time that every step restarts cannot end within the burst. A step that works through a queued notice delivers it
// itself.
inline void runBurst(const std::vector<std::function<void()>>& steps, std::chrono::milliseconds gap) {
    QTimer next;
    next.setSingleShot(true);
    next.setTimerType(Qt::PreciseTimer);
    size_t done = 0;
    const auto step = [&] {
        // Started first: the timers the step starts fall due after it.
        if (done + 1 < steps.size()) next.start(gap);
        steps[done++]();
    };
    QObject::connect(&next, &QTimer::timeout, step);
    if (!steps.empty()) step();
    waitFor([&] { return done == steps.size(); });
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
