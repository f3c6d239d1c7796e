/*
 * Connects the menus to the document controller and to the open windows. makeMenu has to run
 * before the menus, a menu bar or the catalog are used; item() and perform() merely find nothing
 * until then. Requests to open, save or show a panel are handed to controller_, and do nothing
 * while there is none. Window commands act on the active window, and the lists of recent files and
 * of windows are rebuilt each time their menus are about to show.
 */
#include "shell/Application.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>
#include <utility>

#include "shell/CommandChords.h"
#include "shell/CommandRegistry.h"
#include "shell/DocumentController.h"
#include "shell/ExtraCommand.h"
#include "shell/FeedbackPortal.h"
#include "shell/HelpCommands.h"
#include "shell/Localization.h"
#include "shell/MainMenu.h"
#include "shell/ResponderChain.h"

namespace {

// Set by the constructor, so the instance made last is the one instance() returns; null when that
// one is gone.
Application* current = nullptr;

// The windows a person sees as windows: no menus, tool tips or other popups.
QList<QWidget*> visibleWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // windowType() leaves out the hint flags, so comparing for equality works. Popups and tool
        // tips have types of their own and fail the test.
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog)) windows.append(widget);
    }
    return windows;
}

// A name shown as a menu item as it is: "R&D.md" must not underline the D.
QString withoutMnemonic(QString name) { return name.replace(u'&', QStringLiteral("&&")); }

// Searches depth first in menu order and returns the first hit, or null. Without `extra` the id
// alone decides; with it, the item must also carry an extra command of that kind.
QAction* findItem(const QList<QAction*>& items, CommandId id, std::optional<EditorAction::Kind> extra) {
    for (QAction* item : items) {
        if (item->menu())
            if (QAction* found = findItem(item->menu()->actions(), id, extra)) return found;
        if (CommandRegistry::idOf(item) != id) continue;
        const std::optional<ExtraCommand> row = ExtraCommand::of(item);
        if (!extra || (row && row->action.kind() == *extra)) return item;
    }
    return nullptr;
}

}  // namespace

Application::Application(QObject* parent)
    : QObject(parent),
      chain_(std::make_unique<ResponderChain>(this)),
      chords_(new CommandChords(UserChords(), this)),
      help_(
          std::make_unique<HelpCommands>(HelpCommands::servicesOf([this](const QByteArray& bytes, const QString& name) {
              // The controller is looked up when the callback runs, so it need not exist yet while
              // this object is being built.
              if (controller_) controller_->openTemplate(bytes, name);
          }))) {
    current = this;
}

Application::~Application() {
    // Leaves the pointer alone when a later instance has taken it over.
    if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

void Application::makeMenu() {
    mainMenu_ = std::make_unique<MainMenu>(*chain_, FeedbackPortal::feedbackURL().has_value());
    connect(mainMenu_->openRecent(), &QMenu::aboutToShow, this, &Application::refreshOpenRecent);
    connect(mainMenu_->view(), &QMenu::aboutToShow, this, &Application::refreshViewMenu);
    connect(mainMenu_->window(), &QMenu::aboutToShow, this, &Application::refreshWindowMenu);
    // The chords go on before the catalog is collected below, since the catalog reads the items'
    // keys.
    chords_->apply(mainMenu_->menus());
    // Before anyone else hears of a change: the catalog's keywords and shortcuts are the items' keys.
    connect(chords_, &CommandChords::changed, this, &Application::collectCatalog);
    collectCatalog();
}

void Application::collectCatalog() {
    catalog_ = MenuCommand::collect(mainMenu_->menus());
    const QString insertTitle = mainMenu_->insert()->property("shownTitle").toString();
    // The insert menu is collected apart from the list of menus, so its items are added here under
    // its own title.
    for (QAction* item : mainMenu_->insert()->actions()) catalog_.append(MenuCommand(item, insertTitle));
}

const QList<QMenu*>& Application::menus() const { return mainMenu_->menus(); }

MainMenu& Application::mainMenu() const { return *mainMenu_; }

QMenuBar* Application::makeMenuBar(QWidget* window) const {
    auto* bar = new QMenuBar(window);
    // Every bar shows the same menu objects, so a change to an item appears in all windows. The
    // bar takes no ownership of them.
    for (QMenu* menu : mainMenu_->menus()) bar->addAction(menu->menuAction());
    return bar;
}

QAction* Application::item(CommandId id, std::optional<EditorAction::Kind> extra) const {
    if (!mainMenu_) return nullptr;
    QList<QAction*> items;
    // Top-level menus go in as their menu actions, so findItem can treat them like any submenu.
    for (QMenu* menu : mainMenu_->menus()) items.append(menu->menuAction());
    return findItem(items, id, extra);
}

bool Application::perform(CommandId id, QWidget* from, std::optional<EditorAction::Kind> extra) {
    QAction* found = item(id, extra);
    // False when there is no such item; otherwise the answer is the chain's.
    return found && chain_->perform(found, from);
}

void Application::openURLs(const QList<QUrl>& urls) {
    if (controller_) controller_->openURLs(urls, controller_->activeEditor());
}

void Application::openFile(const QUrl& url, std::optional<qint64> line) {
    if (controller_) controller_->openFile(url, controller_->activeEditor(), line);
}

void Application::open(const QList<OpenRequest>& requests) {
    if (!controller_) return;
    if (requests.isEmpty()) {
        // With nothing to open, a window that is already there comes forward, and a new tab is
        // made only when there is none.
        const QList<QWidget*> windows = visibleWindows();
        if (windows.isEmpty()) {
            controller_->newTab(nullptr);
        } else {
            windows.first()->raise();
            windows.first()->activateWindow();
        }
        return;
    }
    // Paths without a line go through openURLs together, so files after a folder join the folder's window.
    QList<QUrl> batch;
    for (const OpenRequest& request : requests) {
        const QUrl url = QUrl::fromLocalFile(request.path);
        const QFileInfo info(request.path);
        // A missing file in an existing folder is opened as a new one, and a line given with it is
        // dropped. exists() is false for a link whose target is missing, so isSymLink() keeps such
        // a path out of this branch.
        if (!info.exists() && !info.isSymLink() && info.dir().exists()) {
            // std::exchange leaves the batch empty, so the same files are not opened again by a
            // later flush. The active editor is asked for anew because an earlier open may have
            // changed it.
            if (!batch.isEmpty()) controller_->openURLs(std::exchange(batch, {}), controller_->activeEditor());
            controller_->openNewFile(url, controller_->activeEditor());
            continue;
        }
        if (!request.line) {
            batch.append(url);
            continue;
        }
        if (!batch.isEmpty()) controller_->openURLs(std::exchange(batch, {}), controller_->activeEditor());
        controller_->openFile(url, controller_->activeEditor(), request.line);
    }
    if (!batch.isEmpty()) controller_->openURLs(batch, controller_->activeEditor());
}

void Application::about() {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(Localization::text("About Quillory"));
    box.setTextFormat(Qt::RichText);
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) box.setIconPixmap(icon.pixmap(64, 64));
    // The box shows rich text, so plain strings are escaped before they are joined with tags.
    box.setText(QStringLiteral("<h3>Quillory %1</h3>").arg(QApplication::applicationVersion().toHtmlEscaped()));
    box.setInformativeText(Localization::text("A fast, keyboard-first Markdown editor.").toHtmlEscaped() +
                           QStringLiteral("<br><br>") +
                           Localization::text("Free software under the GNU General Public License, version 3 or "
                                              "later.")
                               .toHtmlEscaped());
    box.setStandardButtons(QMessageBox::Ok);
    // Wide enough for its title: a narrow box shows it cut to a few letters.
    box.setStyleSheet(QStringLiteral("QLabel { min-width: 22em; }"));
    box.exec();
}

QWidget* Application::dialogParent() const { return QApplication::activeWindow(); }

void Application::setDefault() { help_->setDefault(dialogParent()); }

void Application::showExample() { help_->showExample(dialogParent()); }

void Application::draftFeedback() { help_->draftFeedback(dialogParent()); }

void Application::showFeedback() { help_->showFeedback(dialogParent()); }

void Application::showNotices() { help_->showNotices(); }

void Application::quit() {
    // Every question before any window closes: a Cancel leaves every window and tab as it was.
    if (controller_ && !controller_->askToSaveAll()) return;
    QApplication::closeAllWindows();
    // A window may refuse to close, and then the application keeps running.
    if (visibleWindows().isEmpty()) QApplication::quit();
}

void Application::newFile() {
    if (controller_) controller_->newTab(controller_->activeEditor());
}

void Application::chooseFiles() {
    if (controller_) controller_->panel(false, controller_->activeEditor());
}

void Application::chooseFolder() {
    if (controller_) controller_->panel(true, controller_->activeEditor());
}

void Application::saveAllDocuments() {
    if (controller_) controller_->saveAllDocuments();
}

bool Application::hasEditedDocuments() const { return controller_ && controller_->hasEditedDocuments(); }

void Application::openRecent(const QUrl& url) {
    // An address that is not a local file is ignored.
    if (url.isLocalFile()) openFile(url, std::nullopt);
}

void Application::clearRecentDocuments() {
    if (controller_) controller_->clearRecentDocuments();
}

bool Application::hasRecentDocuments() const { return controller_ && !controller_->recentDocuments().isEmpty(); }

void Application::minimize() {
    if (QWidget* window = QApplication::activeWindow()) window->showMinimized();
}

void Application::zoom() {
    if (QWidget* window = QApplication::activeWindow())
        window->isMaximized() ? window->showNormal() : window->showMaximized();
}

void Application::toggleFullScreen() {
    if (QWidget* window = QApplication::activeWindow())
        window->isFullScreen() ? window->showNormal() : window->showFullScreen();
}

void Application::bringAllToFront() {
    // Remembered first, because raising the other windows may cover it. Raised last, it ends up on
    // top again.
    QWidget* active = QApplication::activeWindow();
    for (QWidget* each : visibleWindows()) each->raise();
    if (active) active->raise();
}

bool Application::hasActiveWindow() const { return QApplication::activeWindow() != nullptr; }

bool Application::hasWindows() const { return !visibleWindows().isEmpty(); }

void Application::showPanel(QuickMode mode) {
    if (controller_) controller_->showPanel(mode);
}

void Application::refreshOpenRecent() {
    QMenu* menu = mainMenu_->openRecent();
    // The list is made from nothing each time, so it follows the controller. This also removes the
    // command that clears the list, which is added again below.
    menu->clear();
    const QList<QUrl> recent = controller_ ? controller_->recentDocuments() : QList<QUrl>{};
    for (const QUrl& url : recent) {
        QAction* item = menu->addAction(withoutMnemonic(url.fileName()));
        CommandRegistry::attach(item, CommandId::openRecentDocument);
        // All recent items share one command id, so the item itself has to carry the URL that
        // tells them apart.
        item->setData(url);
        item->setToolTip(url.toLocalFile());
        chain_->dispatch(item);
    }
    // Without recent documents there is no separator, so the menu does not begin with one.
    if (!menu->isEmpty()) menu->addSeparator();
    mainMenu_->item(menu, CommandRegistry::clearRecentDocuments());
    menu->setToolTipsVisible(true);
    // Rebuilt after the menu's own validation ran: its new items are validated here.
    for (QAction* item : menu->actions())
        if (CommandRegistry::of(item)) item->setEnabled(chain_->validate(item).enabled);
}

void Application::refreshViewMenu() {
    for (QAction* item : mainMenu_->view()->actions()) {
        if (CommandRegistry::idOf(item) != CommandId::toggleFullScreen) continue;
        QWidget* window = QApplication::activeWindow();
        // Worked out on each opening, since a window can enter or leave full screen without this
        // menu. With no active window the text is "Enter Full Screen".
        item->setText(Localization::text(window && window->isFullScreen() ? "Exit Full Screen" : "Enter Full Screen"));
    }
}

void Application::refreshWindowMenu() {
    QMenu* menu = mainMenu_->window();
    // The fixed items stay; the list of windows after them is made anew.
    const QList<QAction*> items = menu->actions();
    // `items` is a copy of the menu's list, so removing actions inside the loop does not disturb
    // it.
    for (QAction* item : items) {
        // Window items are known by their property. The separator added below carries no such
        // mark, so separators are taken by kind.
        if (item->property("window").isValid() || (item->isSeparator())) {
            menu->removeAction(item);
            // removeAction only takes the item out of the menu; without this the old items would
            // pile up with every opening.
            item->deleteLater();
        }
    }
    const QList<QWidget*> windows = visibleWindows();
    // Returning before the separator is added keeps the menu from ending in one.
    if (windows.isEmpty()) return;
    menu->addSeparator();
    for (QWidget* window : windows) {
        // Qt replaces "[*]" with the modified mark in a title bar, but a menu would show it
        // literally.
        QAction* item = menu->addAction(withoutMnemonic(window->windowTitle().remove(QStringLiteral("[*]"))));
        // Marks the item as part of the window list, so the next refresh finds and removes it.
        item->setProperty("window", QVariant::fromValue<QObject*>(window));
        item->setCheckable(true);
        item->setChecked(window == QApplication::activeWindow());
        // The window is the context object of the connection, so Qt drops the connection when the
        // window is destroyed and the lambda cannot run on a dead pointer.
        connect(item, &QAction::triggered, window, [window] {
            // Brings back a minimized window, which raise() alone would leave minimized.
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
}
