#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "shell/CommandRow.h"

class QAction;

// Every menu command, one row each: the menu bar as data. The menus are built from it (MainMenu), the focus chain
// dispatches through it (ResponderChain), and a test walks it to prove that every item has a handler.
class CommandRegistry {
public:
    struct Separator {};
    // The place of a submenu the application fills: Open Recent with the recent documents as it opens, Insert with
    // the insertions of the command table.
    struct Submenu {
        enum class Kind { openRecent, insert };
        Kind kind;
        QString title;  // English
    };
    using Entry = std::variant<Separator, CommandRow, Submenu>;

    struct Menu {
        QString title;   // English
        QChar mnemonic;  // the letter that opens it with Alt
        QList<Entry> entries;
    };

    // The menus of the menu bar in order, with their fixed entries. The extra commands (ExtraCommand) are placed
    // after them by MainMenu.
    static const QList<Menu>& menuBar();
    // Every row: the menu bar's, then those behind the items made otherwise: every extra command (its
    // ExtraCommand in the item's data), the documents of Open Recent (the URL in the item's data) and its
    // "Clear Menu".
    static const QList<const CommandRow*>& rows();
    // The row of Open Recent's "Clear Menu", which the application adds each time the menu opens.
    static const CommandRow& clearRecentDocuments();

    // The id of the command an item runs; none for an item made otherwise.
    static std::optional<CommandId> idOf(const QAction* item);
    // The row of the command an item runs; null for an item made otherwise.
    static const CommandRow* of(const QAction* item);
    // Makes `item` run the command `id`.
    static void attach(QAction* item, CommandId id);
};
