#include "shell/CommandRegistry.h"

#include <QAction>
#include <QUrl>

#include "shell/Application.h"
#include "shell/DocumentMenuTarget.h"
#include "shell/EditorMenuTarget.h"
#include "shell/ExtraCommand.h"
#include "shell/TextMenuTarget.h"

namespace {

constexpr Modifiers shift = Modifier::shift;
constexpr Modifiers control = Modifier::control;
constexpr Modifiers option = Modifier::option;
constexpr Modifiers command = Modifier::command;

using Context = CommandContext;

CommandRow separator() { return {}; }
CommandRow submenu(const QString& title) { return {{}, title, {}, 0, {}}; }

CommandRow application(const QString& title, const QString& action, KeyEquivalent key,
                       CommandHandler::Perform<Application> perform,
                       CommandHandler::Validate<Application> validate = {}) {
    return {action, title, std::move(key), 0, CommandHandler::of<Application>(std::move(perform), std::move(validate))};
}

Availability when(bool enabled) { return {enabled, {}, {}}; }

CommandRow editor(const QString& title, const QString& action, KeyEquivalent key,
                  CommandHandler::Perform<EditorMenuTarget> perform, int tag = 0,
                  CommandHandler::Validate<EditorMenuTarget> validate = {}) {
    return {action, title, std::move(key), tag,
            CommandHandler::of<EditorMenuTarget>(std::move(perform), std::move(validate))};
}

CommandRow document(const QString& title, const QString& action, KeyEquivalent key,
                    CommandHandler::Perform<DocumentMenuTarget> perform,
                    CommandHandler::Validate<DocumentMenuTarget> validate = {}) {
    return {action, title, std::move(key), 0,
            CommandHandler::of<DocumentMenuTarget>(std::move(perform), std::move(validate))};
}

CommandRow text(const QString& title, const QString& action, KeyEquivalent key, StandardEdit edit) {
    return {action, title, std::move(key), 0,
            CommandHandler::of<TextMenuTarget>(
                [edit](TextMenuTarget& target, const Context& context) { target.perform(edit, context.focus); },
                [edit](const TextMenuTarget& target, const Context& context) {
                    return when(target.canPerform(edit, context.focus));
                })};
}

CommandRow find(const QString& title, const char* key, FindAction action, Modifiers modifiers) {
    return editor(
        title, "findText:", {key, modifiers},
        [action](EditorMenuTarget& target, const Context&) { target.findText(action); }, static_cast<int>(action));
}

CommandRow wrapping(const QString& title, const char* key, int tag) {
    return editor(
        title, "wrap:", {key, command}, [tag](EditorMenuTarget& target, const Context&) { target.wrap(tag); }, tag);
}

CommandRow mode(const QString& title, Mode mode) {
    const int raw = static_cast<int>(mode);
    return editor(
        title, "switchMode:", {QString::number(raw + 1), command},
        [raw](EditorMenuTarget& target, const Context&) { target.switchMode(raw); }, raw,
        [mode](const EditorMenuTarget& target, const Context&) {
            return Availability{true, {}, target.mode() == mode};
        });
}

QList<CommandRegistry::Menu> makeMenuBar() {
    using A = Application;
    using E = EditorMenuTarget;
    using D = DocumentMenuTarget;
    return {
        {"Quillory",
         u'Q',
         {
             application("About Quillory", "orderFrontStandardAboutPanel:", {},
                         [](A& app, const Context&) { app.about(); }),
             application("Set as Default Markdown App…", "setDefault", {},
                         [](A& app, const Context&) { app.setDefault(); }),
             separator(),
             application("Quit Quillory", "terminate:", {"q", command}, [](A& app, const Context&) { app.quit(); }),
         }},
        {"File",
         u'F',
         {
             application("New", "newFile:", {"n", command}, [](A& app, const Context&) { app.newFile(); }),
             editor("New Tab", "newWindowForTab:", {"t", command},
                    [](E& target, const Context&) { target.newWindowForTab(); }),
             application("Open…", "chooseFiles:", {"o", command}, [](A& app, const Context&) { app.chooseFiles(); }),
             application("Open Folder…", "chooseFolder:", {"o", option | command},
                         [](A& app, const Context&) { app.chooseFolder(); }),
             submenu("Open Recent"),
             separator(),
             editor("Close", "performClose:", {"w", command}, [](E& target, const Context&) { target.close(); }),
             document("Save…", "saveDocument:", {"s", command}, [](D& target, const Context&) { target.save(); }),
             document("Save As…", "saveDocumentAs:", {"s", shift | command},
                      [](D& target, const Context&) { target.saveAs(); }),
             // The document controller is past the end of the chain, so "Save All" works with no window open.
             application(
                 "Save All", "saveAllDocuments:", {"s", option | command},
                 [](A& app, const Context&) { app.saveAllDocuments(); },
                 [](const A& app, const Context&) { return when(app.hasEditedDocuments()); }),
             document(
                 "Revert to Saved…", "revertDocumentToSaved:", {},
                 [](D& target, const Context&) { target.confirmRevert(); },
                 [](const D& target, const Context&) { return when(target.canRevert()); }),
             separator(),
             editor("Print Preview / Save PDF…", "printPreview:", {"p", option | command},
                    [](E& target, const Context&) { target.printPreview(); }),
         }},
        {"Edit",
         u'E',
         {
             text("Undo", "undo:", {"z", command}, StandardEdit::undo),
             text("Redo", "redo:", {"z", shift | command}, StandardEdit::redo),
             separator(),
             text("Cut", "cut:", {"x", command}, StandardEdit::cut),
             text("Copy", "copy:", {"c", command}, StandardEdit::copy),
             text("Paste", "paste:", {"v", command}, StandardEdit::paste),
             text("Select All", "selectAll:", {"a", command}, StandardEdit::selectAll),
             separator(),
             find("Find…", "f", FindAction::showFind, command),
             find("Find Next", "g", FindAction::next, command),
             find("Find Previous", "g", FindAction::previous, shift | command),
             find("Find and Replace…", "f", FindAction::showReplace, shift | command),
         }},
        {"Selection", u'S', {}},
        {"Lines", u'L', {}},
        {"Format",
         u'O',
         {
             wrapping("Bold", "b", 0),
             wrapping("Italic", "i", 1),
             wrapping("Inline Code", "e", 2),
             wrapping("Link", "k", 3),
             separator(),
             editor("Insert Block…", "insertBlock:", {"/", command},
                    [](E& target, const Context&) { target.insertBlock(); }),
             submenu("Insert"),
         }},
        {"Go",
         u'G',
         {
             application("Command Palette…", "showCommands:", {"p", shift | command},
                         [](A& app, const Context&) { app.showPanel(QuickMode::commands); }),
             application("Quick Open…", "showFiles:", {"p", command},
                         [](A& app, const Context&) { app.showPanel(QuickMode::files); }),
             editor("Go to Heading…", "findHeading:", {"o", shift | command},
                    [](E& target, const Context&) { target.showPanel(QuickMode::headings); }),
             editor("Go to Line…", "findLine:", {"g", control},
                    [](E& target, const Context&) { target.showPanel(QuickMode::lines); }),
             editor("Find in Folder…", "findProject:", {"f", option | command},
                    [](E& target, const Context&) { target.findProject(); }),
             editor("Document Outline", "outline:", {}, [](E& target, const Context&) { target.outline(); }),
         }},
        {"View",
         u'V',
         {
             mode("Source", Mode::source),
             mode("Side by Side", Mode::split),
             mode("Reading", Mode::reading),
             separator(),
             editor("Zoom In", "fontLarger:", {"=", command}, [](E& target, const Context&) { target.fontLarger(); }),
             editor("Zoom Out", "fontSmaller:", {"-", command},
                    [](E& target, const Context&) { target.fontSmaller(); }),
             editor("Actual Size", "fontNormal:", {"0", command},
                    [](E& target, const Context&) { target.fontNormal(); }),
             application(
                 "Enter Full Screen", "toggleFullScreen:", {"f", control | command},
                 [](A& app, const Context&) { app.toggleFullScreen(); },
                 [](const A& app, const Context&) { return when(app.hasActiveWindow()); }),
         }},
        {"Window",
         u'W',
         {
             application(
                 "Minimize", "performMiniaturize:", {"m", command}, [](A& app, const Context&) { app.minimize(); },
                 [](const A& app, const Context&) { return when(app.hasActiveWindow()); }),
             application(
                 "Zoom", "performZoom:", {}, [](A& app, const Context&) { app.zoom(); },
                 [](const A& app, const Context&) { return when(app.hasActiveWindow()); }),
             application(
                 "Bring All to Front", "arrangeInFront:", {}, [](A& app, const Context&) { app.bringAllToFront(); },
                 [](const A& app, const Context&) { return when(app.hasWindows()); }),
         }},
        {"Help",
         u'H',
         {
             application("Keyboard Shortcuts…", "showShortcuts:", {"/", option | command},
                         [](A& app, const Context&) { app.showPanel(QuickMode::shortcuts); }),
             application("Send Feedback…", "showFeedback", {}, [](A& app, const Context&) { app.showFeedback(); }),
             application("Draft Feedback…", "draftFeedback", {}, [](A& app, const Context&) { app.draftFeedback(); }),
             application("Open Example Document", "showExample", {}, [](A& app, const Context&) { app.showExample(); }),
             application("Third-Party Notices", "showNotices", {}, [](A& app, const Context&) { app.showNotices(); }),
         }},
    };
}

}  // namespace

const QList<CommandRegistry::Menu>& CommandRegistry::menuBar() {
    static const QList<Menu> menus = makeMenuBar();
    return menus;
}

const CommandRow& CommandRegistry::extraCommand() {
    static const CommandRow row = editor(
        {}, "performExtra:", {},
        [](EditorMenuTarget& target, const Context& context) {
            if (const std::optional<ExtraCommand> extra = ExtraCommand::of(&context.item)) target.performExtra(*extra);
        },
        0,
        [](const EditorMenuTarget& target, const Context& context) {
            const std::optional<ExtraCommand> extra = ExtraCommand::of(&context.item);
            if (!extra) return when(false);
            const std::optional<QString> reason = target.unavailableReason(extra->action);
            return Availability{!reason, reason.value_or(QString()), target.isOn(extra->action)};
        });
    return row;
}

const CommandRow& CommandRegistry::recentDocument() {
    static const CommandRow row = application({}, "openRecent:", {}, [](Application& app, const Context& context) {
        app.openRecent(context.item.data().toUrl());
    });
    return row;
}

const CommandRow& CommandRegistry::clearRecentDocuments() {
    static const CommandRow row = application(
        "Clear Menu", "clearRecentDocuments:", {}, [](Application& app, const Context&) { app.clearRecentDocuments(); },
        [](const Application& app, const Context&) { return when(app.hasRecentDocuments()); });
    return row;
}

const CommandRow* CommandRegistry::of(const QAction* item) {
    return reinterpret_cast<const CommandRow*>(item->property("commandRow").value<quintptr>());
}

void CommandRegistry::attach(QAction* item, const CommandRow& row) {
    item->setProperty("commandRow", QVariant::fromValue(reinterpret_cast<quintptr>(&row)));
    item->setProperty("action", row.action);
    if (row.tag != 0) item->setProperty("tag", row.tag);
}
