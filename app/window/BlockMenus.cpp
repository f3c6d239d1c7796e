#include "window/BlockMenus.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include "shell/Block.h"
#include "shell/Localization.h"
#include "source/QtText.h"
#include "window/HeadingText.h"

namespace {
constexpr int indentation = 2;  // em spaces per outline level
constexpr int diagrams = 4;     // the first blocks of the table, set apart

constexpr qint64 sliceNanoseconds = 6'000'000;  // well within a frame

// A title shown as it is: "R&D" must not underline the D.
QString withoutMnemonic(QString title) { return title.replace(u'&', QStringLiteral("&&")); }

// Adds the items of `headings` from `next` on, until they are all in or `until` says the time is up; then the note
// of an outline without headings, if so. True when the menu is complete.
bool addOutlineItems(QMenu& menu, const std::vector<EditorCore::Heading>& headings, size_t& next,
                     const std::function<bool()>& until) {
    for (; next < headings.size(); ++next) {
        if (until()) return false;
        const EditorCore::Heading& heading = headings[next];
        const int level = heading.level - 1;
        // A menu item has no indentation of its own: em spaces, as wide in every font, stand in for it.
        const QString indent(level * indentation, QChar(0x2003));
        QAction* item = menu.addAction(indent + withoutMnemonic(HeadingText::readable(QtText::string(heading.title))));
        const qint64 offset = heading.offset;
        item->setProperty("tag", QVariant::fromValue(offset));
        item->setProperty("indentationLevel", level);
        item->setData(QVariant::fromValue(offset));
    }
    if (headings.empty()) menu.addAction(Localization::text("No headings in this document"))->setEnabled(false);
    return true;
}

// One item's choice goes to `goTo` with its heading's offset: one connection for the whole menu.
std::unique_ptr<QMenu> outlineMenu(const std::function<void(qint64 offset)>& goTo) {
    auto menu = std::make_unique<QMenu>();
    QObject::connect(menu.get(), &QMenu::triggered, menu.get(), [goTo](QAction* item) {
        if (item->data().isValid()) goTo(item->data().toLongLong());
    });
    return menu;
}

// Fills the menu slice by slice, one slice per turn of the event loop, and hands it on when it is complete.
class OutlineSlices final : public QObject {
public:
    OutlineSlices(QObject* context, const std::vector<EditorCore::Heading>& headings, std::function<bool()> current,
                  const std::function<void(qint64 offset)>& goTo, std::function<void(std::unique_ptr<QMenu>)> shown)
        : QObject(context),
          headings_(headings),
          current_(std::move(current)),
          shown_(std::move(shown)),
          menu_(outlineMenu(goTo)) {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &OutlineSlices::fill);
    }

    void fill() {
        if (!current_()) {
            deleteLater();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        if (!addOutlineItems(*menu_, headings_, next_, [&] { return clock.nsecsElapsed() > sliceNanoseconds; })) {
            timer_.start(0);
            return;
        }
        shown_(std::move(menu_));
        deleteLater();
    }

private:
    const std::vector<EditorCore::Heading>& headings_;
    std::function<bool()> current_;
    std::function<void(std::unique_ptr<QMenu>)> shown_;
    std::unique_ptr<QMenu> menu_;
    size_t next_ = 0;
    QTimer timer_;
};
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

void outlineInSlices(QObject* context, const std::vector<EditorCore::Heading>& headings,
                     const std::function<bool()>& current, const std::function<void(qint64 offset)>& goTo,
                     const std::function<void(std::unique_ptr<QMenu> menu)>& shown) {
    (new OutlineSlices(context, headings, current, goTo, shown))->fill();
}

}  // namespace BlockMenus
