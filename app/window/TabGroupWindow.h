#pragma once

#include <QMainWindow>
#include <QPointer>

class DocumentWindow;
class QStackedWidget;
class QTabBar;

// A top-level window holding the editor windows of one tab group: the tab bar (shown from two tabs on)
// with the current editor's header row at its right, and the current editor below. The title names the
// current tab's document and the application.
class TabGroupWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TabGroupWindow(const QString& identifier);
    ~TabGroupWindow() override;

    static TabGroupWindow* of(const QWidget* window);
    // The group window that was active last (the key window's when one is active).
    static TabGroupWindow* lastActive();
    // Puts a window that is in no group into the last active group with its identifier, after the
    // current tab, or into a new group of its own.
    static void place(DocumentWindow* window);

    // The tabbing identifier of its windows: the current tab's, which changes when its window joins a folder.
    QString identifier() const;
    int count() const;
    DocumentWindow* page(int index) const;
    int indexOf(const DocumentWindow* window) const;
    DocumentWindow* current() const;
    void insert(DocumentWindow* window, int index);
    // Takes `window` out; a group left empty closes.
    void remove(DocumentWindow* window);
    void select(DocumentWindow* window);
    void selectNext();
    void selectPrevious();
    // The tab texts and the window title follow the pages' titles and subtitles.
    void updateTitles();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentChanged(int index);
    void closeTab(int index);

    QString identifier_;
    QTabBar* tabs_;
    QStackedWidget* headers_;
    QStackedWidget* pages_;
};
