#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "shell/CommandId.h"
#include "shell/EditorAction.h"
#include "shell/MenuCommand.h"
#include "shell/OpenRequest.h"
#include "shell/QuickMode.h"
#include "shell/Responder.h"

class DocumentController;
class EditorWindow;  // the window layer's; the shell only passes it on
class HelpCommands;
class MainMenu;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class ResponderChain;

// The one application delegate of the process: builds the menus once, keeps the command catalog, ends the focus
// chain with the application's own commands, keeps Open Recent and the Window menu current and passes every
// opening to the document controller.
class Application final : public QObject, public Responder {
    Q_OBJECT

public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    // The instance of this process (the last one made), nullptr before.
    static Application* instance();

    // Builds the menus and then the catalog; call once.
    void makeMenu();
    const QList<QMenu*>& menus() const;
    MainMenu& mainMenu() const;
    // A menu bar for a top-level window showing the shared menus.
    QMenuBar* makeMenuBar(QWidget* window) const;
    // Every menu command, built at the end of makeMenu(); empty before.
    const QList<MenuCommand>& catalog() const { return catalog_; }
    ResponderChain& chain() const { return *chain_; }
    // Runs the menu item of the command `id` (of the extra command `extra` for CommandId::extra) from `from`, as if
    // chosen from the menu: the header buttons run their commands this way.
    bool perform(CommandId id, QWidget* from, std::optional<EditorAction::Kind> extra = std::nullopt);
    // The menu item of the command `id`, as perform() finds it.
    QAction* item(CommandId id, std::optional<EditorAction::Kind> extra = std::nullopt) const;

    void setDocumentController(DocumentController* controller) { controller_ = controller; }
    // How a quick panel opens on an editor window: the quick panel's layer, which the shell cannot see, installs it.
    using PanelOpener = std::function<void(EditorWindow& editor, QuickMode mode)>;
    void setPanelOpener(PanelOpener opener) { panelOpener_ = std::move(opener); }

    void openURLs(const QList<QUrl>& urls);
    void openFile(const QUrl& url, std::optional<qint64> line);
    // The command line or a hand-over: each path at its line, or one untitled document when there is nothing
    // to open and no window shows.
    void open(const QList<OpenRequest>& requests);

    // The application's own commands (the menu rows that name the Application as their handler).
    void about();
    void setDefault();
    void showExample();
    void draftFeedback();
    void showFeedback();
    void showNotices();
    void quit();
    void newFile();
    void chooseFiles();
    void chooseFolder();
    void saveAllDocuments();
    bool hasEditedDocuments() const;
    void openRecent(const QUrl& url);
    void clearRecentDocuments();
    bool hasRecentDocuments() const;
    void minimize();
    void zoom();
    void toggleFullScreen();
    void bringAllToFront();
    bool hasActiveWindow() const;
    bool hasWindows() const;
    // Command Palette, Quick Open, Keyboard Shortcuts: the quick panel in the active editor, in a new untitled one
    // when there is none.
    void showPanel(QuickMode mode);

private:
    void refreshOpenRecent();
    void refreshWindowMenu();
    void refreshViewMenu();
    QWidget* dialogParent() const;

    std::unique_ptr<ResponderChain> chain_;
    std::unique_ptr<MainMenu> mainMenu_;
    QList<MenuCommand> catalog_;
    DocumentController* controller_ = nullptr;
    PanelOpener panelOpener_;
    std::unique_ptr<HelpCommands> help_;
};
