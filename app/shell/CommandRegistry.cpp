/*
 * Builds the table that ties each command id to a title, a key and the functions that run and
 * validate it. Small builders make the rows for each kind of target, makeMenuBar() lays them out
 * by menu, and three rows outside the bar serve the extra commands and Open Recent. attach()
 * writes an id on a menu item, idOf() reads it back and of() turns it into the row. Lookups hand
 * out pointers into static tables, which are built on first use and must stay unchanged after
 * that.
 */
#include "shell/CommandRegistry.h"

#include <QAction>
#include <QHash>
#include <QUrl>

#include "shell/Application.h"
#include "shell/DocumentMenuTarget.h"
#include "shell/EditorMenuTarget.h"
#include "shell/ExtraCommand.h"
#include "shell/TextMenuTarget.h"

namespace {

constexpr Modifiers super = Modifier::super;
constexpr Modifiers ctrl = Modifier::ctrl;
constexpr Modifiers alt = Modifier::alt;
constexpr Modifiers shift = Modifier::shift;

using Context = CommandContext;
using Id = CommandId;
using Separator = CommandRegistry::Separator;
using Submenu = CommandRegistry::Submenu;

// Row whose functions act on the Application. Only commands that depend on some state, such as
// Save All on edited documents, pass a validate function.
CommandRow application(const QString& title, Id id, KeyEquivalent key, CommandHandler::Perform<Application> perform,
                       CommandHandler::Validate<Application> validate = {}) {
    return {id, title, std::move(key), CommandHandler::of<Application>(std::move(perform), std::move(validate))};
}

// For rows that are just enabled or disabled: the reason text stays empty and the on state false.
Availability when(bool enabled) { return {enabled, {}, {}}; }

CommandRow editor(const QString& title, Id id, KeyEquivalent key, CommandHandler::Perform<EditorMenuTarget> perform,
                  CommandHandler::Validate<EditorMenuTarget> validate = {}) {
    return {id, title, std::move(key), CommandHandler::of<EditorMenuTarget>(std::move(perform), std::move(validate))};
}

CommandRow document(const QString& title, Id id, KeyEquivalent key, CommandHandler::Perform<DocumentMenuTarget> perform,
                    CommandHandler::Validate<DocumentMenuTarget> validate = {}) {
    return {id, title, std::move(key), CommandHandler::of<DocumentMenuTarget>(std::move(perform), std::move(validate))};
}

CommandRow text(const QString& title, Id id, KeyEquivalent key, StandardEdit edit) {
    return {id, title, std::move(key),
            CommandHandler::of<TextMenuTarget>(
                [edit](TextMenuTarget& target, const Context& context) { target.perform(edit, context.focus); },
                [edit](const TextMenuTarget& target, const Context& context) {
                    return when(target.canPerform(edit, context.focus));
                })};
}

CommandRow find(const QString& title, Id id, KeyEquivalent key, FindAction action) {
    return editor(title, id, std::move(key),
                  [action](EditorMenuTarget& target, const Context&) { target.findText(action); });
}

// The index tells wrap() which format is meant: 0 for Bold, 1 for Italic, 2 for Inline Code, 3 for
// Link. It does not follow from the row's place, so moving a row in the menu leaves it as it is.
CommandRow wrapping(const QString& title, Id id, const char* key, int index) {
    return editor(title, id, {key, ctrl}, [index](EditorMenuTarget& target, const Context&) { target.wrap(index); });
}

CommandRow mode(const QString& title, Id id, Mode mode) {
    // The enum value gives both the key and the argument of switchMode(): a mode with value 0 gets
    // Ctrl+1, one with value 2 gets Ctrl+3. Reordering Mode would therefore move the shortcuts
    // too.
    const int raw = static_cast<int>(mode);
    return editor(
        title, id, {QString::number(raw + 1), ctrl},
        [raw](EditorMenuTarget& target, const Context&) { target.switchMode(raw); },
        [mode](const EditorMenuTarget& target, const Context&) {
            // The item stays enabled in the current mode as well; the last field only tells
            // whether this mode is on.
            return Availability{true, {}, target.mode() == mode};
        });
}

// An entry is a command row, a separator or a submenu. A submenu names only its kind and title, so
// its contents have to come from elsewhere. Selection and Lines list no entries and so add nothing
// to rows().
QList<CommandRegistry::Menu> makeMenuBar() {
    using A = Application;
    using E = EditorMenuTarget;
    using D = DocumentMenuTarget;
    // A new row needs an id of its own and a free key. Ctrl+S, for example, is taken three times
    // over: alone for Save, with Shift for Save As, with Alt for Save All.
    return {
        {"Quillory",
         u'Q',
         {
             application("About Quillory", Id::about, {}, [](A& app, const Context&) { app.about(); }),
             application("Set as Default Markdown App…", Id::setDefaultApp, {},
                         [](A& app, const Context&) { app.setDefault(); }),
             Separator{},
             application("Quit Quillory", Id::quit, {"q", ctrl}, [](A& app, const Context&) { app.quit(); }),
         }},
        {"File",
         u'F',
         {
             application("New", Id::newDocument, {"n", ctrl}, [](A& app, const Context&) { app.newFile(); }),
             editor("New Tab", Id::newTab, {"t", ctrl}, [](E& target, const Context&) { target.newWindowForTab(); }),
             application("Open…", Id::open, {"o", ctrl}, [](A& app, const Context&) { app.chooseFiles(); }),
             application("Open Folder…", Id::openFolder, {"o", ctrl | alt},
                         [](A& app, const Context&) { app.chooseFolder(); }),
             Submenu{Submenu::Kind::openRecent, "Open Recent"},
             Separator{},
             editor("Close", Id::close, {"w", ctrl}, [](E& target, const Context&) { target.close(); }),
             document("Save…", Id::save, {"s", ctrl}, [](D& target, const Context&) { target.save(); }),
             document("Save As…", Id::saveAs, {"s", ctrl | shift}, [](D& target, const Context&) { target.saveAs(); }),
             // The document controller is past the end of the chain, so "Save All" works with no window open.
             application(
                 "Save All", Id::saveAll, {"s", ctrl | alt}, [](A& app, const Context&) { app.saveAllDocuments(); },
                 [](const A& app, const Context&) { return when(app.hasEditedDocuments()); }),
             document(
                 "Revert to Saved…", Id::revertToSaved, {}, [](D& target, const Context&) { target.confirmRevert(); },
                 [](const D& target, const Context&) { return when(target.canRevert()); }),
             Separator{},
             editor("Print Preview / Save PDF…", Id::printPreview, {"p", ctrl | alt},
                    [](E& target, const Context&) { target.printPreview(); }),
         }},
        {"Edit",
         u'E',
         {
             text("Undo", Id::undo, {"z", ctrl}, StandardEdit::undo),
             text("Redo", Id::redo, {"z", ctrl | shift}, StandardEdit::redo),
             Separator{},
             text("Cut", Id::cut, {"x", ctrl}, StandardEdit::cut),
             text("Copy", Id::copy, {"c", ctrl}, StandardEdit::copy),
             text("Paste", Id::paste, {"v", ctrl}, StandardEdit::paste),
             text("Select All", Id::selectAll, {"a", ctrl}, StandardEdit::selectAll),
             Separator{},
             find("Find…", Id::find, {"f", ctrl}, FindAction::showFind),
             find("Find Next", Id::findNext, {"g", ctrl}, FindAction::next),
             find("Find Previous", Id::findPrevious, {"g", ctrl | shift}, FindAction::previous),
             find("Find and Replace…", Id::findAndReplace, {"f", ctrl | shift}, FindAction::showReplace),
         }},
        {"Selection", u'S', {}},
        {"Lines", u'L', {}},
        {"Format",
         u'O',
         {
             wrapping("Bold", Id::bold, "b", 0),
             wrapping("Italic", Id::italic, "i", 1),
             wrapping("Inline Code", Id::inlineCode, "e", 2),
             wrapping("Link", Id::link, "k", 3),
             Separator{},
             editor("Insert Block…", Id::insertBlock, {"/", ctrl},
                    [](E& target, const Context&) { target.insertBlock(); }),
             Submenu{Submenu::Kind::insert, "Insert"},
         }},
        {"Go",
         u'G',
         {
             application("Command Palette…", Id::commandPalette, {"p", ctrl | shift},
                         [](A& app, const Context&) { app.showPanel(QuickMode::commands); }),
             application("Quick Open…", Id::quickOpen, {"p", ctrl},
                         [](A& app, const Context&) { app.showPanel(QuickMode::files); }),
             editor("Go to Heading…", Id::goToHeading, {"o", ctrl | shift},
                    [](E& target, const Context&) { target.showPanel(QuickMode::headings); }),
             editor("Go to Line…", Id::goToLine, {"g", super},
                    [](E& target, const Context&) { target.showPanel(QuickMode::lines); }),
             editor("Find in Folder…", Id::findInFolder, {"f", ctrl | alt},
                    [](E& target, const Context&) { target.findProject(); }),
             editor("Document Outline", Id::documentOutline, {}, [](E& target, const Context&) { target.outline(); }),
         }},
        {"View",
         u'V',
         {
             mode("Source", Id::sourceMode, Mode::source),
             mode("Side by Side", Id::splitMode, Mode::split),
             mode("Reading", Id::readingMode, Mode::reading),
             Separator{},
             editor("Zoom In", Id::zoomIn, {"=", ctrl}, [](E& target, const Context&) { target.fontLarger(); }),
             editor("Zoom Out", Id::zoomOut, {"-", ctrl}, [](E& target, const Context&) { target.fontSmaller(); }),
             editor("Actual Size", Id::actualSize, {"0", ctrl}, [](E& target, const Context&) { target.fontNormal(); }),
             application(
                 "Enter Full Screen", Id::toggleFullScreen, {"f", super | ctrl},
                 [](A& app, const Context&) { app.toggleFullScreen(); },
                 [](const A& app, const Context&) { return when(app.hasActiveWindow()); }),
         }},
        {"Window",
         u'W',
         {
             application(
                 "Minimize", Id::minimize, {"m", ctrl}, [](A& app, const Context&) { app.minimize(); },
                 [](const A& app, const Context&) { return when(app.hasActiveWindow()); }),
             application(
                 "Zoom", Id::zoomWindow, {}, [](A& app, const Context&) { app.zoom(); },
                 [](const A& app, const Context&) { return when(app.hasActiveWindow()); }),
             application(
                 "Bring All to Front", Id::bringAllToFront, {}, [](A& app, const Context&) { app.bringAllToFront(); },
                 [](const A& app, const Context&) { return when(app.hasWindows()); }),
         }},
        {"Help",
         u'H',
         {
             application("Keyboard Shortcuts…", Id::keyboardShortcuts, {"/", ctrl | alt},
                         [](A& app, const Context&) { app.showPanel(QuickMode::shortcuts); }),
             application("Send Feedback…", Id::sendFeedback, {}, [](A& app, const Context&) { app.showFeedback(); }),
             application("Draft Feedback…", Id::draftFeedback, {}, [](A& app, const Context&) { app.draftFeedback(); }),
             application("Open Example Document", Id::exampleDocument, {},
                         [](A& app, const Context&) { app.showExample(); }),
             application("Third-Party Notices", Id::thirdPartyNotices, {},
                         [](A& app, const Context&) { app.showNotices(); }),
         }},
    };
}

// Every extra command: the item's data is its row of the command table.
const CommandRow& extraCommand() {
    // One row stands for all extra commands, so it has no title or key of its own, and both
    // functions find the real command through the item in the context. Being static, it keeps the
    // address that rows() stores.
    static const CommandRow row = editor(
        {}, Id::extra, {},
        [](EditorMenuTarget& target, const Context& context) {
            if (const std::optional<ExtraCommand> extra = ExtraCommand::of(&context.item)) target.performExtra(*extra);
        },
        [](const EditorMenuTarget& target, const Context& context) {
            const std::optional<ExtraCommand> extra = ExtraCommand::of(&context.item);
            if (!extra) return when(false);
            // The presence of a reason decides, not its text: no value gives an enabled item with
            // empty text, while any value, even an empty string, disables it. The on state is
            // asked for in both cases.
            const std::optional<QString> reason = target.unavailableReason(extra->action);
            return Availability{!reason, reason.value_or(QString()), target.isOn(extra->action)};
        });
    return row;
}

// Every document of Open Recent: the item's data is its URL.
const CommandRow& recentDocument() {
    // The row holds the behaviour and the item holds the URL, so one row serves however many
    // documents are listed. Data that cannot be read as a URL reaches openRecent() as an empty
    // QUrl.
    static const CommandRow row =
        application({}, Id::openRecentDocument, {},
                    [](Application& app, const Context& context) { app.openRecent(context.item.data().toUrl()); });
    return row;
}

}  // namespace

const QList<CommandRegistry::Menu>& CommandRegistry::menuBar() {
    // Made once, at the first call. rows() keeps pointers to entries inside this list, so it must
    // not be rebuilt or changed later.
    static const QList<Menu> menus = makeMenuBar();
    return menus;
}

const CommandRow& CommandRegistry::clearRecentDocuments() {
    // The menu bar table has only a submenu entry for Open Recent, so this row is made apart from
    // it and rows() adds it by hand. It is disabled while there are no recent documents.
    static const CommandRow row = application(
        "Clear Menu", Id::clearRecentDocuments, {},
        [](Application& app, const Context&) { app.clearRecentDocuments(); },
        [](const Application& app, const Context&) { return when(app.hasRecentDocuments()); });
    return row;
}

std::optional<CommandId> CommandRegistry::idOf(const QAction* item) {
    const QVariant id = item->property("command");
    // Checks the type because value() on a missing property would give the zero value of
    // CommandId, which is about: an item without a command would then seem to run About Quillory.
    if (id.metaType() != QMetaType::fromType<CommandId>()) return std::nullopt;
    return id.value<CommandId>();
}

const QList<const CommandRow*>& CommandRegistry::rows() {
    static const QList<const CommandRow*> all = [] {
        QList<const CommandRow*> made;
        // Both loops go by reference because the addresses of the rows are kept; a copied menu
        // would be gone after its turn and leave dangling pointers. Separators and submenus hold
        // no CommandRow, so get_if() gives null and they are skipped.
        for (const Menu& menu : menuBar())
            for (const Entry& entry : menu.entries)
                if (const auto* row = std::get_if<CommandRow>(&entry)) made.append(row);
        // No menu entry holds these three rows; without this line of() would return null for extra
        // commands and recent documents.
        made << &extraCommand() << &recentDocument() << &clearRecentDocuments();
        return made;
    }();
    return all;
}

const CommandRow* CommandRegistry::of(const QAction* item) {
    // Many items may carry one id, as with extra, but only one row may: insert() replaces, so the
    // later of two rows would win.
    static const QHash<CommandId, const CommandRow*> byId = [] {
        QHash<CommandId, const CommandRow*> made;
        for (const CommandRow* row : rows()) made.insert(row->id, row);
        return made;
    }();
    const std::optional<CommandId> id = idOf(item);
    // Null both for an item without an id and for an id that has no row, so a caller has to check.
    return id ? byId.value(*id) : nullptr;
}

// The property name must match the one idOf() reads. The value goes in as a CommandId, since a
// plain int would fail the type check there and the item would count as having no command.
void CommandRegistry::attach(QAction* item, CommandId id) { item->setProperty("command", QVariant::fromValue(id)); }
