#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

// A menu command the palette can find: the item itself, the title of its menu, and the normalised (NFC,
// lower-case) title, names and search keywords.
struct MenuCommand {
    QPointer<QAction> item;
    QString category;
    QString titleKey;  // the title shown
    QString names;     // the English and Korean titles and the synonyms
    QString keywords;  // the names, the menu's names and the chord's words

    MenuCommand(QAction* item, const QString& category);

    // Every item of the menus that runs an action, in menu order; nested submenus are not descended and the
    // application-level items (Quit, Bring All to Front) are left out.
    static QList<MenuCommand> collect(const QList<QMenu*>& menuBar);
    // The item's chord in symbol form ("⇧⌘P"), "" without a key.
    static QString shortcut(const QAction* item);
    // English title, Korean title and synonyms of a title given in English or Korean.
    static QString aliases(const QString& title);
};
