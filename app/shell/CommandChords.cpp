/*
 * Keeps the chords of the menu items in step with the person's stored choices. apply() comes first
 * and gathers the items and their defaults; assign() and resetAll() then change the items, update
 * the store, save it and announce the change. Stored choices go by English title, defaults by item
 * pointer.
 */
#include "shell/CommandChords.h"

#include <QAction>
#include <QMenu>

#include "shell/CommandRegistry.h"

namespace {

QString nameOf(const QAction* item) { return item->property("englishTitle").toString(); }

// Items a person can give a chord: those that run a command of their own (not a document of Open Recent).
bool isBindable(const QAction* item) {
    const std::optional<CommandId> id = CommandRegistry::idOf(item);
    return id && *id != CommandId::openRecentDocument && *id != CommandId::clearRecentDocuments &&
           !nameOf(item).isEmpty();
}

void collect(const QMenu* menu, QList<QPointer<QAction>>& items) {
    for (QAction* item : menu->actions()) {
        // A submenu's own item is never collected, only what lies inside it.
        if (item->menu())
            collect(item->menu(), items);
        else if (isBindable(item))
            items.append(item);
    }
}

}  // namespace

CommandChords::CommandChords(UserChords store, QObject* parent) : QObject(parent), store_(std::move(store)) {}

void CommandChords::apply(const QList<QMenu*>& menus) {
    for (const QMenu* menu : menus) collect(menu, items_);
    if (!store_.load()) qWarning("%s", qPrintable(store_.errorString()));
    QList<QKeySequence> chosenKeys;
    for (QAction* item : std::as_const(items_)) {
        // The default is read before a choice is put on the item; afterwards its table chord would
        // be lost.
        defaults_.insert(item, KeyEquivalent::of(item));
        if (const std::optional<KeyEquivalent> chosen = store_.chosen(nameOf(item))) {
            setKey(item, *chosen);
            if (!chosen->key.isEmpty()) chosenKeys.append(chosen->keySequence());
        }
    }
    for (QAction* item : std::as_const(items_))
        if (!store_.chosen(nameOf(item)) && chosenKeys.contains(KeyEquivalent::of(item).keySequence()))
            setKey(item, {});
}

QAction* CommandChords::holder(const KeyEquivalent& key) const {
    if (key.key.isEmpty()) return nullptr;
    for (QAction* item : items_)
        if (item && KeyEquivalent::of(item).chord() == key.chord()) return item;
    return nullptr;
}

KeyEquivalent CommandChords::defaultKey(const QAction* item) const { return defaults_.value(item); }

bool CommandChords::isChanged(const QAction* item) const { return KeyEquivalent::of(item) != defaultKey(item); }

bool CommandChords::assign(QAction* item, const KeyEquivalent& key) {
    const KeyEquivalent previous = KeyEquivalent::of(item);
    if (previous.chord() == key.chord()) return true;
    if (QAction* other = holder(key); other && other != item) {
        setKey(other, previous);
        remember(other);
    }
    setKey(item, key);
    remember(item);
    return saveAndAnnounce();
}

bool CommandChords::resetAll() {
    QSet<QString> names;
    for (QAction* item : std::as_const(items_)) {
        if (!item) continue;
        names.insert(nameOf(item));
        setKey(item, defaultKey(item));
    }
    store_.forget(names);
    return saveAndAnnounce();
}

void CommandChords::setKey(QAction* item, const KeyEquivalent& key) {
    // Beside its chord an item may answer to keys of its own (Ctrl+Tab for Next Tab): those stay.
    QList<QKeySequence> alternates = item->shortcuts();
    // Drops the old chord, so that only the item's extra keys are put back after applyTo().
    if (!alternates.isEmpty() && alternates.first() == KeyEquivalent::of(item).keySequence()) alternates.removeFirst();
    key.applyTo(item);
    if (!alternates.isEmpty())
        item->setShortcuts((key.key.isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{item->shortcut()}) +
                           alternates);
}

void CommandChords::remember(QAction* item) {
    const KeyEquivalent key = KeyEquivalent::of(item);
    // A chord equal to the default is forgotten, not stored as a choice.
    if (key.chord() == defaultKey(item).chord())
        store_.forget(nameOf(item));
    else
        store_.choose(nameOf(item), key);
}

bool CommandChords::saveAndAnnounce() {
    const bool saved = store_.save();
    // Sent even when saving failed, because the items already have their new keys.
    Q_EMIT changed();
    return saved;
}
