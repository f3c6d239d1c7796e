#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "quickpanel/QuickResult.h"
#include "shell/QuickMode.h"

class QAction;

// The rows of the command palette and of the keyboard shortcuts: the catalog scored against the query, on every
// keystroke. Before anything is typed the commands run from the panel lately come first, then the featured ones.
class CommandResults {
public:
    // Why the item cannot run now, shown instead of its menu; none when it can. An empty reason disables the row
    // and keeps its menu as subtitle.
    using Unavailable = std::function<std::optional<QString>(const QAction& item)>;

    // `mode` is commands or shortcuts (the shortcuts list only commands that have keys); `text` the query as the
    // panel answers it (trimmed, prefix removed).
    static QList<QuickResult> build(const QList<MenuCommand>& catalog, QuickMode mode, const QString& text,
                                    const Unavailable& unavailable);

    // The titles of the commands run from the panel since launch, most recent first, each once, at most 12.
    static const QStringList& recent();
    static void remember(const QString& title);
    static void forgetRecent();

    // The icon of a command row: by the menu it sits in (its localized title).
    static QString symbol(const QString& category);
};
