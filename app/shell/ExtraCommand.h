#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

#include "shell/CommandGroup.h"
#include "shell/EditorAction.h"
#include "shell/KeyEquivalent.h"

class QAction;

// One row of the command table. A menu item made from a row carries the whole row in QAction::data(), so the
// window reads the action back from the item.
struct ExtraCommand {
    CommandGroup group = CommandGroup::folder;
    QString title;  // English; shown through Localization
    KeyEquivalent key;
    EditorAction action = EditorAction::Kind::sidebar;

    // The command table: 69 rows, built once; the six heading rows come last.
    static const QList<ExtraCommand>& all();
    // The Insert submenu: one row per block (Block::all()), then five plain insertions.
    static QList<ExtraCommand> inserts();

    // The row a menu item carries, if any.
    static std::optional<ExtraCommand> of(const QAction* item);

    friend bool operator==(const ExtraCommand&, const ExtraCommand&) = default;
};

Q_DECLARE_METATYPE(ExtraCommand)
