// Blocks, the outline, jumps to offsets and lines, the one replacement convention and the inline wrappings.
#include <EditorCore/Markdown.h>
#include <EditorCore/Navigation.h>
#include <EditorCore/Templates.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <array>

#include "shell/Localization.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorRoot.h"
#include "window/EditorWindow.h"
#include "window/LineFlash.h"

using EditorCore::TextRange;
using EditorCore::TextView;

namespace {
TextView viewOf(const QString& string) {
    return {reinterpret_cast<const char16_t*>(string.utf16()), static_cast<size_t>(string.size())};
}

struct Wrapping {
    const char16_t* left;
    const char16_t* right;
};
// Bold, Italic, Inline Code, Link: the Format menu's items carry the index as their tag.
constexpr std::array<Wrapping, 4> wrappings{{{u"**", u"**"}, {u"*", u"*"}, {u"`", u"`"}, {u"[", u"](https://)"}}};

constexpr int indentation = 2;  // em spaces per outline level

// A title shown as it is: "R&D" must not underline the D.
QString withoutMnemonic(QString title) { return title.replace(u'&', QStringLiteral("&&")); }
}  // namespace

std::unique_ptr<QMenu> EditorWindow::blockMenu() {
    auto menu = std::make_unique<QMenu>();
    for (int index = 0; index < blocks().size(); ++index) {
        // The four diagrams stand apart from the other blocks.
        if (index == 4) menu->addSeparator();
        QAction* item = menu->addAction(Localization::text(blocks()[index].title));
        item->setProperty("action", QStringLiteral("insertTemplate:"));
        item->setProperty("tag", index);
        item->setProperty("target", QVariant::fromValue<QObject*>(this));
        connect(item, &QAction::triggered, this, [this, item] { perform(item); });
    }
    return menu;
}

std::unique_ptr<QMenu> EditorWindow::outlineMenu() {
    auto menu = std::make_unique<QMenu>();
    const QString string = this->string();
    const std::vector<EditorCore::Heading> headings = EditorCore::Markdown::headings(viewOf(string));
    for (const EditorCore::Heading& heading : headings) {
        const int level = heading.level - 1;
        // A menu item has no indentation of its own: em spaces, as wide in every font, stand in for it.
        const QString indent(level * indentation, QChar(0x2003));
        QAction* item = menu->addAction(indent + withoutMnemonic(QString::fromStdU16String(heading.title)));
        item->setProperty("action", QStringLiteral("goTo:"));
        item->setProperty("tag", QVariant::fromValue<qint64>(heading.offset));
        item->setProperty("indentationLevel", level);
        item->setProperty("target", QVariant::fromValue<QObject*>(this));
        connect(item, &QAction::triggered, this, [this, item] { perform(item); });
    }
    if (headings.empty()) menu->addAction(Localization::text("No headings in this document"))->setEnabled(false);
    return menu;
}

void EditorWindow::insertBlock() { showMenu(blockMenu(), add); }

void EditorWindow::outline() { showMenu(outlineMenu(), contents); }

// Under its header button when that shows, else near the right end of the window's top edge.
void EditorWindow::showMenu(std::unique_ptr<QMenu> menu, QAbstractButton* under) {
    QPoint at;
    if (under->isVisible()) {
        at = under->mapToGlobal(QPoint(0, under->height()));
        // Opening leftwards where it would pass the window's right edge.
        const int right = window_->mapToGlobal(QPoint(window_->width(), 0)).x();
        at.setX(std::min(at.x(), right - menu->sizeHint().width()));
    } else {
        const int width = window_ ? window_->width() : 550;
        const int inset = under == contents ? 200 : 170;
        at = rootView->mapToGlobal(QPoint(std::max(width - inset, 0), 0));
    }
    QMenu* shown = menu.release();
    // Deleted once closed; a chosen item's action has run by then.
    connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(at);
}

void EditorWindow::insertTemplate(int index) {
    if (mode_ != Mode::split) setMode(Mode::split, false);
    if (index < 0 || index >= blocks().size()) return;
    loadPendingText();
    const Block& block = blocks()[index];
    const QString string = text->text();
    const std::optional<EditorCore::TextEdit> insertion = EditorCore::Templates::insertion(
        viewOf(string), text->primarySelection(), viewOf(block.text), viewOf(block.selection));
    if (!insertion) return;
    window_->makeFirstResponder(text);
    replace(insertion->range, QString::fromStdU16String(insertion->replacement), insertion->selection);
}

// Reading mode stays: the page scrolls to the heading's block and the hidden source keeps its caret.
void EditorWindow::goTo(qint64 offset) {
    if (mode_ != Mode::reading) {
        jump(offset);
        return;
    }
    const QString string = this->string();
    const std::optional<int64_t> line = EditorCore::Navigation::lineNumber(viewOf(string), offset);
    if (line && preview_) preview_->scrollToLine(*line);
}

void EditorWindow::jump(qint64 offset) {
    loadPendingText();
    if (mode_ == Mode::reading) setMode(Mode::split, false);
    window_->makeFirstResponder(text);
    setCaret(offset);
    flash_->flash(std::clamp<qint64>(offset, 0, text->textLength()));
}

void EditorWindow::edit(qint64 line) {
    const QString string = this->string();
    if (const std::optional<int64_t> target = EditorCore::Navigation::editTarget(viewOf(string), line)) jump(*target);
}

bool EditorWindow::replace(TextRange range, const QString& string, TextRange selection) {
    loadPendingText();
    return text->replaceText(range, string, selection, mode_ != Mode::reading);
}

void EditorWindow::wrap(int tag) {
    if (tag < 0 || tag >= int(wrappings.size())) return;
    const Wrapping& wrapping = wrappings[static_cast<size_t>(tag)];
    wrapSelections(QString::fromUtf16(wrapping.left), QString::fromUtf16(wrapping.right));
}
