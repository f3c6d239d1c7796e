#include "window/BlockMenus.h"

#include <QAction>
#include <QMenu>

#include "shell/Block.h"
#include "shell/Localization.h"
#include "source/QtText.h"

namespace {
constexpr int indentation = 2;  // em spaces per outline level
constexpr int diagrams = 4;     // the first blocks of the table, set apart

// A title shown as it is: "R&D" must not underline the D.
QString withoutMnemonic(QString title) { return title.replace(u'&', QStringLiteral("&&")); }
}  // namespace

namespace BlockMenus {

std::unique_ptr<QMenu> blocks(const std::function<void(int index)>& insert) {
    auto menu = std::make_unique<QMenu>();
    const QList<Block>& table = Block::all();
    for (int index = 0; index < table.size(); ++index) {
        if (index == diagrams) menu->addSeparator();
        QAction* item = menu->addAction(Localization::text(table[index].title));
        item->setProperty("tag", index);
        QObject::connect(item, &QAction::triggered, menu.get(), [insert, index] { insert(index); });
    }
    return menu;
}

std::unique_ptr<QMenu> outline(const std::vector<EditorCore::Heading>& headings,
                               const std::function<void(qint64 offset)>& goTo) {
    auto menu = std::make_unique<QMenu>();
    for (const EditorCore::Heading& heading : headings) {
        const int level = heading.level - 1;
        // A menu item has no indentation of its own: em spaces, as wide in every font, stand in for it.
        const QString indent(level * indentation, QChar(0x2003));
        QAction* item = menu->addAction(indent + withoutMnemonic(QtText::string(heading.title)));
        const qint64 offset = heading.offset;
        item->setProperty("tag", QVariant::fromValue(offset));
        item->setProperty("indentationLevel", level);
        QObject::connect(item, &QAction::triggered, menu.get(), [goTo, offset] { goTo(offset); });
    }
    if (headings.empty()) menu->addAction(Localization::text("No headings in this document"))->setEnabled(false);
    return menu;
}

}  // namespace BlockMenus
