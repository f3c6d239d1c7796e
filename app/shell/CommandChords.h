#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "shell/KeyEquivalent.h"
#include "shell/UserChords.h"

class QAction;
class QMenu;

// The chord of every menu command: the command table's, or the one the person chose, kept in UserChords. A
// change shows at once wherever the item's key is read (menus, palette, keyboard map, tool tips) and is saved.
class CommandChords final : public QObject {
    Q_OBJECT

public:
    explicit CommandChords(UserChords store, QObject* parent = nullptr);

    // Takes the items of `menus` (and their submenus) with their table chords as defaults, and gives them the
    // chords the person chose. A default chord that a chosen one took is dropped, so no two commands share one.
    void apply(const QList<QMenu*>& menus);

    // The command that has `key` now; null when none has.
    QAction* holder(const KeyEquivalent& key) const;
    KeyEquivalent defaultKey(const QAction* item) const;
    bool isChanged(const QAction* item) const;

    // Gives `item` the chord `key` (an empty key: none); the command that had `key` takes `item`'s chord in
    // exchange. False when the choice could not be saved (errorString()); it holds until the program ends.
    bool assign(QAction* item, const KeyEquivalent& key);
    bool reset(QAction* item) { return assign(item, defaultKey(item)); }
    bool resetAll();
    const QString& errorString() const { return store_.errorString(); }
    const QString& path() const { return store_.path(); }

Q_SIGNALS:
    void changed();

private:
    void setKey(QAction* item, const KeyEquivalent& key);
    void remember(QAction* item);
    bool saveAndAnnounce();

    UserChords store_;
    QList<QPointer<QAction>> items_;
    QHash<const QAction*, KeyEquivalent> defaults_;
};
