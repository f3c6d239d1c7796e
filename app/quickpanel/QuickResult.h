#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <variant>

#include "shell/MenuCommand.h"

// One row of the quick panel's list and what choosing it does.
struct QuickResult {
    // Runs the command's menu item.
    struct Menu {
        MenuCommand command;
    };
    // Moves the editor's caret to this UTF-16 offset of its text.
    struct Offset {
        qint64 offset = 0;
    };
    // Opens the file, at the 1-based line when one is given.
    struct File {
        QUrl url;
        std::optional<qint64> line;
    };
    // Shows the folder chooser.
    struct OpenFolder {};
    using Target = std::variant<Menu, Offset, File, OpenFolder>;

    QString title;
    QString subtitle;  // a menu, a folder path or why the row cannot run; shown dimmer after the title
    QString symbol;    // icon name
    QString keys;      // the badge: a chord in symbol form ("⇧⌘P"), ":12" or "H2"; empty for none
    Target target;
    bool enabled = true;  // a disabled row is listed dimmed and only beeps when chosen
};
