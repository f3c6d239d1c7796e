#include "shell/ExtraCommand.h"

#include <QAction>

#include "shell/Block.h"

namespace {

using Kind = EditorAction::Kind;
using Line = EditorCore::LineAction::Kind;
using G = CommandGroup;

constexpr Modifiers shift = Modifier::shift;
constexpr Modifiers control = Modifier::control;
constexpr Modifiers option = Modifier::option;
constexpr Modifiers command = Modifier::command;

const QString up{QChar(KeyEquivalent::upArrow)};
const QString down{QChar(KeyEquivalent::downArrow)};

EditorAction line(Line kind) { return EditorAction::line(kind); }

QList<ExtraCommand> makeTable() {
    QList<ExtraCommand> rows{
        {G::folder, "New Markdown File…", {"n", option | command}, EditorAction::create(false)},
        {G::folder, "New Folder…", {"", command}, EditorAction::create(true)},
        {G::folder, "Refresh Folder", {"", command}, Kind::refresh},
        {G::folder, "Collapse All Folders", {"", command}, Kind::collapse},
        {G::folder, "Close Folder", {"", command}, Kind::detach},
        {G::folder, "Show in File Manager", {"r", option | command}, Kind::reveal},
        {G::folder, "Copy Path", {"c", option | command}, Kind::copyPath},
        {G::folder, "Copy File Name", {"", command}, Kind::copyName},
        {G::selection, "Select Word", {"", command}, Kind::selectWord},
        {G::selection, "Select Line", {"l", command}, Kind::selectLine},
        {G::selection, "Select Paragraph", {"l", option | command}, Kind::selectParagraph},
        {G::selection, "Add Next Occurrence", {"d", command}, Kind::nextMatch},
        {G::selection, "Select All Occurrences", {"g", control | command}, Kind::allMatches},
        {G::selection, "Split Selection into Lines", {"l", shift | command}, Kind::splitCursors},
        {G::selection, "Single Cursor", {"", command}, Kind::clearCursors},
        {G::lines, "Duplicate Line or Selection", {"d", shift | command}, line(Line::duplicate)},
        {G::lines, "Delete Lines", {"k", shift | control}, line(Line::remove)},
        {G::lines, "Move Lines Up", {up, option | command}, line(Line::moveUp)},
        {G::lines, "Move Lines Down", {down, option | command}, line(Line::moveDown)},
        {G::lines, "Join Lines", {"j", command}, line(Line::join)},
        {G::lines, "Insert Line Above", {"", shift | command}, line(Line::insertAbove)},
        {G::lines, "Insert Line Below", {"", command}, line(Line::insertBelow)},
        {G::lines, "Indent", {"]", command}, line(Line::indent)},
        {G::lines, "Outdent", {"[", command}, line(Line::outdent)},
        {G::lines, "Sort Lines Ascending", {"", command}, line(Line::sort)},
        {G::lines, "Sort Lines Descending", {"", command}, line(Line::reverseSort)},
        {G::lines, "Reverse Lines", {"", command}, line(Line::reverse)},
        {G::lines, "Remove Duplicate Lines", {"", command}, line(Line::unique)},
        {G::lines, "Trim Trailing Whitespace", {"", command}, line(Line::trim)},
        {G::lines, "Convert Indentation to Spaces", {"", command}, line(Line::tabsToSpaces)},
        {G::lines, "Convert Indentation to Tabs", {"", command}, line(Line::spacesToTabs)},
        {G::edit, "Uppercase", {"u", shift | command}, EditorAction::convert(Conversion::upper)},
        {G::edit, "Lowercase", {"u", option | command}, EditorAction::convert(Conversion::lower)},
        {G::edit, "Title Case", {"", command}, EditorAction::convert(Conversion::title)},
        {G::edit, "Slugify Selection", {"", command}, EditorAction::convert(Conversion::slug)},
        {G::edit, "Escape Markdown", {"", command}, EditorAction::convert(Conversion::escape)},
        {G::edit, "Unescape Markdown", {"", command}, EditorAction::convert(Conversion::unescape)},
        {G::edit, "Paste URL as Link", {"k", option | command}, Kind::pasteLink},
        {G::edit, "Copy Rendered HTML", {"", command}, Kind::copyHTML},
        {G::format, "Strikethrough", {"x", shift | command}, EditorAction::wrap("~~", "~~")},
        {G::format, "Inline Math", {"e", shift | command}, EditorAction::wrap("$", "$")},
        {G::format, "Image", {"i", shift | command}, EditorAction::wrap("![", "](image.png)")},
        {G::format, "Block Quote", {"'", shift | command}, line(Line::quote)},
        {G::format, "Bulleted List", {"8", shift | command}, line(Line::bullet)},
        {G::format, "Numbered List", {"7", shift | command}, line(Line::numbered)},
        {G::format, "Toggle Task List", {"9", shift | command}, line(Line::checklist)},
        {G::format, "Toggle Task Done", {"k", shift | command}, line(Line::check)},
        {G::format, "Toggle Comment", {"/", control}, line(Line::comment)},
        {G::format, "Plain Paragraph", {"0", control | command}, line(Line::paragraph)},
        {G::go, "Focus Sidebar", {"b", control | command}, Kind::focusTree},
        {G::go, "Beginning of Document", {up, command}, Kind::first},
        {G::go, "End of Document", {down, command}, Kind::last},
        {G::go, "Previous Heading", {"[", option | command}, Kind::previousHeading},
        {G::go, "Next Heading", {"]", option | command}, Kind::nextHeading},
        {G::go, "Previous Incomplete Task", {"", command}, Kind::previousTask},
        {G::go, "Next Incomplete Task", {"", command}, Kind::nextTask},
        {G::go, "Previous Tab", {"[", shift | command}, Kind::previousTab},
        {G::go, "Next Tab", {"]", shift | command}, Kind::nextTab},
        {G::view, "Toggle Sidebar", {"b", option | command}, Kind::sidebar},
        {G::view, "Toggle Line Numbers", {"l", control | command}, Kind::lineNumbers},
        {G::view, "Toggle Word Wrap", {"w", shift | option | command}, Kind::wordWrap},
        {G::view, "Toggle Spelling Check", {"", command}, Kind::spelling},
        {G::view, "Document Statistics", {"i", option | command}, Kind::stats},
    };
    for (int level = 1; level <= 6; ++level) {
        rows.append({G::format,
                     QStringLiteral("Heading %1").arg(level),
                     {QString::number(level), control | command},
                     EditorAction::line(EditorCore::LineAction::heading(level))});
    }
    return rows;
}

}  // namespace

const QList<ExtraCommand>& ExtraCommand::all() {
    static const QList<ExtraCommand> table = makeTable();
    return table;
}

QList<ExtraCommand> ExtraCommand::inserts() {
    QList<ExtraCommand> rows;
    const QList<Block>& blocks = Block::all();
    for (int index = 0; index < blocks.size(); ++index) {
        rows.append({G::format, blocks[index].title, {"", command}, EditorAction::insertTemplate(index)});
    }
    rows.append({G::format, "Horizontal Rule", {"", command}, EditorAction::insert("\n\n---\n\n")});
    rows.append({G::format, "Hard Line Break", {"", command}, EditorAction::insert("  \n")});
    rows.append({G::format, "Current Date", {"", command}, Kind::date});
    rows.append({G::format, "Current Time", {"", command}, Kind::time});
    rows.append({G::format, "Date and Time", {"", command}, Kind::today});
    return rows;
}

std::optional<ExtraCommand> ExtraCommand::of(const QAction* item) {
    const QVariant data = item->data();
    if (data.metaType() != QMetaType::fromType<ExtraCommand>()) return std::nullopt;
    return data.value<ExtraCommand>();
}
