#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "shell/MenuCommand.h"

class QWidget;

// Which catalog command a key press would run, decided by the menu bar itself. While the resolver listens, the
// focused widget is not offered the key (no text field keeps Ctrl+A for itself), Qt's shortcut map matches it
// against the real menu items exactly as it does for the menu bar (shifted keys, Super and disabled items
// included), and the shortcut event meant for the item is caught before the item sees it: the command never runs.
class ShortcutResolver final : public QObject {
    Q_OBJECT

public:
    struct Answer {
        std::optional<int> matchIndex;  // the catalog index of the command the keys would run
        bool escape = false;            // Escape ended the lookup without a key
    };
    using Resolved = std::function<void(const Answer&)>;

    // Listens to the keys pressed in the top-level window `window` until one that is not a modifier alone comes;
    // that key is consumed and answered once, and later keys pass.
    ShortcutResolver(const QList<MenuCommand>& commands, QWidget* window, Resolved resolved);
    ~ShortcutResolver() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool isOurs(const QObject* receiver) const;
    void answer(const Answer& answer);

    // The catalog items that have a shortcut, with their catalog index.
    QHash<const QObject*, int> indexes_;
    QPointer<QWidget> window_;
    Resolved resolved_;
    bool listening_ = true;
    // A key of the window was offered to the shortcut map and its answer has not come yet.
    bool matching_ = false;
};
