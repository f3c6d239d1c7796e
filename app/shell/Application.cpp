#include "shell/Application.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>
#include <utility>

#include "shell/DocumentController.h"
#include "shell/Localization.h"
#include "shell/MainMenu.h"
#include "shell/ResponderChain.h"

namespace {

Application* current = nullptr;

// Window commands the application performs on the active top-level window when nothing nearer handles them.
const QStringList windowActions{"performClose:", "performMiniaturize:", "performZoom:", "toggleFullScreen:"};
const QStringList ownActions{
    "orderFrontStandardAboutPanel:", "terminate:", "arrangeInFront:", "clearRecentDocuments:", "openRecent:"};

// The windows a person sees as windows: no menus, tool tips or other popups.
QList<QWidget*> visibleWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog)) windows.append(widget);
    }
    return windows;
}

// A name shown as a menu item as it is: "R&D.md" must not underline the D.
QString withoutMnemonic(QString name) { return name.replace(u'&', QStringLiteral("&&")); }

}  // namespace

Application::Application(QObject* parent) : QObject(parent), chain_(std::make_unique<ResponderChain>(this)) {
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

void Application::makeMenu() {
    mainMenu_ = std::make_unique<MainMenu>(this, *chain_, feedbackConfigured());
    // Open Recent is validated after it is rebuilt.
    connect(mainMenu_->openRecent(), &QMenu::aboutToShow, this, &Application::refreshOpenRecent);
    chain_->watch(mainMenu_->openRecent());
    connect(mainMenu_->view(), &QMenu::aboutToShow, this, &Application::refreshViewMenu);
    connect(mainMenu_->window(), &QMenu::aboutToShow, this, &Application::refreshWindowMenu);
    catalog_ = MenuCommand::collect(mainMenu_->menus());
    const QString insertTitle = mainMenu_->insert()->property("shownTitle").toString();
    for (QAction* item : mainMenu_->insert()->actions()) catalog_.append(MenuCommand(item, insertTitle));
}

const QList<QMenu*>& Application::menus() const { return mainMenu_->menus(); }

MainMenu& Application::mainMenu() const { return *mainMenu_; }

QMenuBar* Application::makeMenuBar(QWidget* window) const {
    auto* bar = new QMenuBar(window);
    for (QMenu* menu : mainMenu_->menus()) bar->addAction(menu->menuAction());
    return bar;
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
        if (!request.line) {
            batch.append(url);
            continue;
        }
        if (!batch.isEmpty()) controller_->openURLs(std::exchange(batch, {}), controller_->activeEditor());
        controller_->openFile(url, controller_->activeEditor(), request.line);
    }
    if (!batch.isEmpty()) controller_->openURLs(batch, controller_->activeEditor());
}

bool Application::handlesItself(const QString& action) const {
    return ownActions.contains(action) || windowActions.contains(action);
}

bool Application::respondsTo(const QString& action) const {
    return handlesItself(action) || (controller_ && controller_->respondsTo(action));
}

bool Application::validate(QAction* item, QString* reason) {
    const QString action = item->property("action").toString();
    if (windowActions.contains(action)) return QApplication::activeWindow() != nullptr;
    if (action == "arrangeInFront:") return !visibleWindows().isEmpty();
    if (action == "clearRecentDocuments:") return controller_ && !controller_->recentDocuments().isEmpty();
    if (handlesItself(action)) return true;
    return controller_ && controller_->validate(item, reason);
}

void Application::perform(QAction* item) {
    const QString action = item->property("action").toString();
    QWidget* window = QApplication::activeWindow();
    if (action == "orderFrontStandardAboutPanel:") {
        QMessageBox::about(window, Localization::text("About Quillory"),
                           QStringLiteral("<b>Quillory</b> %1").arg(QApplication::applicationVersion()));
    } else if (action == "terminate:") {
        // Each window may ask to save its documents; one that refuses keeps the application running.
        QApplication::closeAllWindows();
        if (visibleWindows().isEmpty()) QApplication::quit();
    } else if (action == "arrangeInFront:") {
        for (QWidget* each : visibleWindows()) each->raise();
        if (window) window->raise();
    } else if (action == "clearRecentDocuments:") {
        if (controller_) controller_->clearRecentDocuments();
    } else if (action == "openRecent:") {
        const QUrl url = item->data().toUrl();
        if (url.isLocalFile()) openFile(url, std::nullopt);
    } else if (action == "performClose:") {
        if (window) window->close();
    } else if (action == "performMiniaturize:") {
        if (window) window->showMinimized();
    } else if (action == "performZoom:") {
        if (window) window->isMaximized() ? window->showNormal() : window->showMaximized();
    } else if (action == "toggleFullScreen:") {
        if (window) window->isFullScreen() ? window->showNormal() : window->showFullScreen();
    } else if (controller_) {
        controller_->perform(item);
    }
}

void Application::refreshOpenRecent() {
    QMenu* menu = mainMenu_->openRecent();
    menu->clear();
    const QList<QUrl> recent = controller_ ? controller_->recentDocuments() : QList<QUrl>{};
    for (const QUrl& url : recent) {
        QAction* item = menu->addAction(withoutMnemonic(url.fileName()));
        item->setProperty("action", "openRecent:");
        item->setProperty("target", QVariant::fromValue<QObject*>(this));
        item->setData(url);
        item->setToolTip(url.toLocalFile());
        chain_->dispatch(item);
    }
    if (!menu->isEmpty()) menu->addSeparator();
    mainMenu_->item(menu, "Clear Menu", "clearRecentDocuments:");
    menu->setToolTipsVisible(true);
}

void Application::refreshViewMenu() {
    for (QAction* item : mainMenu_->view()->actions()) {
        if (item->property("action") != "toggleFullScreen:") continue;
        QWidget* window = QApplication::activeWindow();
        item->setText(Localization::text(window && window->isFullScreen() ? "Exit Full Screen" : "Enter Full Screen"));
    }
}

void Application::refreshWindowMenu() {
    QMenu* menu = mainMenu_->window();
    // The fixed items stay; the list of windows after them is made anew.
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        if (item->property("window").isValid() || (item->isSeparator())) {
            menu->removeAction(item);
            item->deleteLater();
        }
    }
    const QList<QWidget*> windows = visibleWindows();
    if (windows.isEmpty()) return;
    menu->addSeparator();
    for (QWidget* window : windows) {
        QAction* item = menu->addAction(withoutMnemonic(window->windowTitle().remove(QStringLiteral("[*]"))));
        item->setProperty("window", QVariant::fromValue<QObject*>(window));
        item->setCheckable(true);
        item->setChecked(window == QApplication::activeWindow());
        connect(item, &QAction::triggered, window, [window] {
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
}

bool Application::feedbackConfigured() {
    QFile file(QStringLiteral(":/feedback/portal.json"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QUrl url(QJsonDocument::fromJson(file.readAll()).object().value("url").toString(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "https" || url.scheme() == "http");
}
