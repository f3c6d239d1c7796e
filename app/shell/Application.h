#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

#include "shell/MenuCommand.h"
#include "shell/OpenRequest.h"
#include "shell/Responder.h"

class DocumentController;
class MainMenu;
class QMenu;
class QMenuBar;
class QWidget;
class ResponderChain;

// The one application delegate of the process: builds the menus once, keeps the command catalog, ends the focus
// chain, keeps Open Recent and the Window menu current and passes every opening to the document controller.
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

    void setDocumentController(DocumentController* controller) { controller_ = controller; }

    void openURLs(const QList<QUrl>& urls);
    void openFile(const QUrl& url, std::optional<qint64> line);
    // The command line or a hand-over: each path at its line, or one untitled document when there is nothing
    // to open and no window shows.
    void open(const QList<OpenRequest>& requests);

    bool respondsTo(const QString& action) const override;
    bool validate(QAction* item, QString* reason) override;
    void perform(QAction* item) override;

private:
    bool handlesItself(const QString& action) const;
    void refreshOpenRecent();
    void refreshWindowMenu();
    void refreshViewMenu();
    static bool feedbackConfigured();

    std::unique_ptr<ResponderChain> chain_;
    std::unique_ptr<MainMenu> mainMenu_;
    QList<MenuCommand> catalog_;
    DocumentController* controller_ = nullptr;
};
