/*
 * Builds the rows of the extra commands as plain data: a group, an English title, a key and the
 * action to run. The main table is made once and shared, while the rows of the Insert submenu are
 * made afresh on each call from the list of blocks. Nothing here runs a command. A menu item
 * carries its whole row, and the lookup at the end takes that row back out of the item, so the
 * action reaches the window without a second table to keep in step.
 */
#include "shell/ExtraCommand.h"

#include <QAction>

#include "shell/Block.h"

namespace {

using Kind = EditorAction::Kind;
using Line = EditorCore::LineAction::Kind;
using G = CommandGroup;

// Typed as the set rather than the single modifier, so a row can give one alone or several joined
// with |.
constexpr Modifiers super = Modifier::super;
constexpr Modifiers ctrl = Modifier::ctrl;
constexpr Modifiers alt = Modifier::alt;
constexpr Modifiers shift = Modifier::shift;

// Arrow keys as one-character strings, the form in which a row gives its key. They are constructed
// at program start, so the table must not be first asked for from a static initializer in another
// file.
const QString up{QChar(KeyEquivalent::upArrow)};
const QString down{QChar(KeyEquivalent::downArrow)};

// Shortens the rows whose line action needs nothing but its kind; the headings also need a level
// and call EditorAction::line themselves.
EditorAction line(Line kind) { return EditorAction::line(kind); }

QList<ExtraCommand> makeTable() {
    // A row without a payload names just its Kind, which converts to an EditorAction implicitly. A
    // wrap row gives the left and the right marker: Image around "cat" reads "![cat](image.png)".
    // The title is more than a label: CommandSynonyms is looked up by the English title, so
    // renaming a row means renaming its key there too.
    QList<ExtraCommand> rows{
        {G::folder, "New Markdown File…", {"n", ctrl | alt}, EditorAction::create(false)},
        {G::folder, "New Folder…", {"", ctrl}, EditorAction::create(true)},
        {G::folder, "Refresh Folder", {"", ctrl}, Kind::refresh},
        {G::folder, "Collapse All Folders", {"", ctrl}, Kind::collapse},
        {G::folder, "Close Folder", {"", ctrl}, Kind::detach},
        {G::folder, "Show in File Manager", {"r", ctrl | alt}, Kind::reveal},
        {G::folder, "Copy Path", {"c", ctrl | alt}, Kind::copyPath},
        {G::folder, "Copy File Name", {"", ctrl}, Kind::copyName},
        {G::selection, "Select Word", {"", ctrl}, Kind::selectWord},
        {G::selection, "Select Line", {"l", ctrl}, Kind::selectLine},
        {G::selection, "Select Paragraph", {"l", ctrl | alt}, Kind::selectParagraph},
        {G::selection, "Add Next Occurrence", {"d", ctrl}, Kind::nextMatch},
        {G::selection, "Select All Occurrences", {"g", super | ctrl}, Kind::allMatches},
        {G::selection, "Split Selection into Lines", {"l", ctrl | shift}, Kind::splitCursors},
        {G::selection, "Single Cursor", {"", ctrl}, Kind::clearCursors},
        {G::lines, "Duplicate Line or Selection", {"d", ctrl | shift}, line(Line::duplicate)},
        {G::lines, "Delete Lines", {"k", super | shift}, line(Line::remove)},
        {G::lines, "Move Lines Up", {up, ctrl | alt}, line(Line::moveUp)},
        {G::lines, "Move Lines Down", {down, ctrl | alt}, line(Line::moveDown)},
        {G::lines, "Join Lines", {"j", ctrl}, line(Line::join)},
        {G::lines, "Insert Line Above", {"", ctrl | shift}, line(Line::insertAbove)},
        {G::lines, "Insert Line Below", {"", ctrl}, line(Line::insertBelow)},
        {G::lines, "Indent", {"]", ctrl}, line(Line::indent)},
        {G::lines, "Outdent", {"[", ctrl}, line(Line::outdent)},
        {G::lines, "Sort Lines Ascending", {"", ctrl}, line(Line::sort)},
        {G::lines, "Sort Lines Descending", {"", ctrl}, line(Line::reverseSort)},
        {G::lines, "Reverse Lines", {"", ctrl}, line(Line::reverse)},
        {G::lines, "Remove Duplicate Lines", {"", ctrl}, line(Line::unique)},
        {G::lines, "Trim Trailing Whitespace", {"", ctrl}, line(Line::trim)},
        {G::lines, "Convert Indentation to Spaces", {"", ctrl}, line(Line::tabsToSpaces)},
        {G::lines, "Convert Indentation to Tabs", {"", ctrl}, line(Line::spacesToTabs)},
        {G::edit, "Uppercase", {"u", ctrl | shift}, EditorAction::convert(Conversion::upper)},
        {G::edit, "Lowercase", {"u", ctrl | alt}, EditorAction::convert(Conversion::lower)},
        {G::edit, "Title Case", {"", ctrl}, EditorAction::convert(Conversion::title)},
        {G::edit, "Slugify Selection", {"", ctrl}, EditorAction::convert(Conversion::slug)},
        {G::edit, "Escape Markdown", {"", ctrl}, EditorAction::convert(Conversion::escape)},
        {G::edit, "Unescape Markdown", {"", ctrl}, EditorAction::convert(Conversion::unescape)},
        {G::edit, "Paste URL as Link", {"k", ctrl | alt}, Kind::pasteLink},
        {G::edit, "Copy Rendered HTML", {"", ctrl}, Kind::copyHTML},
        {G::format, "Strikethrough", {"x", ctrl | shift}, EditorAction::wrap("~~", "~~")},
        {G::format, "Inline Math", {"e", ctrl | shift}, EditorAction::wrap("$", "$")},
        {G::format, "Image", {"i", ctrl | shift}, EditorAction::wrap("![", "](image.png)")},
        {G::format, "Block Quote", {"'", ctrl | shift}, line(Line::quote)},
        {G::format, "Bulleted List", {"8", ctrl | shift}, line(Line::bullet)},
        {G::format, "Numbered List", {"7", ctrl | shift}, line(Line::numbered)},
        {G::format, "Toggle Task List", {"9", ctrl | shift}, line(Line::checklist)},
        {G::format, "Toggle Task Done", {"k", ctrl | shift}, line(Line::check)},
        {G::format, "Toggle Comment", {"/", super}, line(Line::comment)},
        {G::format, "Plain Paragraph", {"0", super | ctrl}, line(Line::paragraph)},
        {G::go, "Focus Sidebar", {"b", super | ctrl}, Kind::focusTree},
        {G::go, "Beginning of Document", {up, ctrl}, Kind::first},
        {G::go, "End of Document", {down, ctrl}, Kind::last},
        {G::go, "Previous Heading", {"[", ctrl | alt}, Kind::previousHeading},
        {G::go, "Next Heading", {"]", ctrl | alt}, Kind::nextHeading},
        {G::go, "Previous Incomplete Task", {"", ctrl}, Kind::previousTask},
        {G::go, "Next Incomplete Task", {"", ctrl}, Kind::nextTask},
        {G::go, "Previous Tab", {"[", ctrl | shift}, Kind::previousTab},
        {G::go, "Next Tab", {"]", ctrl | shift}, Kind::nextTab},
        {G::view, "Toggle Sidebar", {"b", ctrl | alt}, Kind::sidebar},
        {G::view, "Toggle Line Numbers", {"l", super | ctrl}, Kind::lineNumbers},
        {G::view, "Toggle Word Wrap", {"w", ctrl | alt | shift}, Kind::wordWrap},
        {G::view, "Toggle Spelling Check", {"", ctrl}, Kind::spelling},
        {G::view, "Document Statistics", {"i", ctrl | alt}, Kind::stats},
    };
    // One row for each of Markdown's six heading levels. Level 3 gives "Heading 3" on the key 3
    // with super and ctrl, beside Plain Paragraph, which has 0 with the same modifiers.
    for (int level = 1; level <= 6; ++level) {
        rows.append({G::format,
                     QStringLiteral("Heading %1").arg(level),
                     {QString::number(level), super | ctrl},
                     EditorAction::line(EditorCore::LineAction::heading(level))});
    }
    return rows;
}

}  // namespace

const QList<ExtraCommand>& ExtraCommand::all() {
    // Built on the first call and constant from then on, so references to its rows stay valid for
    // the rest of the process.
    static const QList<ExtraCommand> table = makeTable();
    return table;
}

// The block rows come first and in the order of Block::all(), so row 0 is block 0; the fixed
// insertions follow, the first of them at index blocks.size().
QList<ExtraCommand> ExtraCommand::inserts() {
    QList<ExtraCommand> rows;
    const QList<Block>& blocks = Block::all();
    // The action carries the block's position, not its text. Whoever performs it must look the
    // index up in the same list, and reordering the blocks changes what an index means.
    for (int index = 0; index < blocks.size(); ++index) {
        rows.append({G::format, blocks[index].title, {"", ctrl}, EditorAction::insertTemplate(index)});
    }
    // The blank line before the dashes matters: directly under a line of text, Markdown reads
    // "---" as the underline of a heading instead of a rule.
    rows.append({G::format, "Horizontal Rule", {"", ctrl}, EditorAction::insert("\n\n---\n\n")});
    // Two spaces before the line end are Markdown's hard break; the newline alone would only
    // continue the paragraph.
    rows.append({G::format, "Hard Line Break", {"", ctrl}, EditorAction::insert("  \n")});
    // The date and time rows hold no text, only their case, because what they insert is not known
    // when the row is made.
    rows.append({G::format, "Current Date", {"", ctrl}, Kind::date});
    rows.append({G::format, "Current Time", {"", ctrl}, Kind::time});
    rows.append({G::format, "Date and Time", {"", ctrl}, Kind::today});
    return rows;
}

std::optional<ExtraCommand> ExtraCommand::of(const QAction* item) {
    // The item must not be null. An item that never had data set gives an invalid variant, which
    // the type check below turns into none.
    const QVariant data = item->data();
    // The type has to match exactly, since items may carry other data, such as the URL of a recent
    // document. Without this check value() would return a default ExtraCommand, whose action is
    // Kind::sidebar, and an unrelated item would look like the sidebar command.
    if (data.metaType() != QMetaType::fromType<ExtraCommand>()) return std::nullopt;
    return data.value<ExtraCommand>();
}
