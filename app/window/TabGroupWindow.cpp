/*
 * Keeps a tab bar, a stack of header rows and a stack of pages in step for one group of document
 * windows. The tab's data holds the window, so tabs_ alone decides order and lookup, and the
 * stacks show what currentChanged() picks. Windows arrive through insert() and leave through
 * remove() or the destructor, which both hand them back without deleting them. A static list of
 * groups, most recently active first, serves of() and lastActive(). Titles are copied up from the
 * pages when the event filter sees one change.
 */
#include "window/TabGroupWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "shell/Application.h"
#include "window/DocumentFocus.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"

namespace {
QList<QPointer<TabGroupWindow>>& activations() {
    static QList<QPointer<TabGroupWindow>> list;  // most recently active first
    return list;
}

void noteActive(TabGroupWindow* group) {
    activations().removeAll(group);
    // Groups deleted meanwhile have become null pointers; they are dropped here so that the list
    // does not grow.
    activations().removeAll(nullptr);
    activations().prepend(group);
}

}  // namespace

TabGroupWindow::TabGroupWindow(const QString& identifier)
    : identifier_(identifier), tabs_(new QTabBar), headers_(new QStackedWidget), pages_(new QStackedWidget) {
    // Nothing else owns a group made by place(): closing it is what deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    tabs_->setDocumentMode(true);
    tabs_->setTabsClosable(true);
    tabs_->setMovable(true);
    tabs_->setExpanding(false);
    tabs_->setAutoHide(true);
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setElideMode(Qt::ElideMiddle);
    tabs_->setDrawBase(false);
    connect(tabs_, &QTabBar::currentChanged, this, &TabGroupWindow::currentChanged);
    connect(tabs_, &QTabBar::tabCloseRequested, this, &TabGroupWindow::closeTab);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(tabs_, 1, Qt::AlignBottom);
    row->addStretch(0);
    row->addWidget(headers_, 0, Qt::AlignRight);
    column->addLayout(row);
    // One rule under the whole row, tabs and header alike, whether the tab bar shows or not.
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setForegroundRole(QPalette::Mid);
    column->addWidget(rule);
    column->addWidget(pages_, 1);
    setCentralWidget(central);

    resize(1080, 690 + 28);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (const Application* application = Application::instance()) setMenuBar(application->makeMenuBar(this));
    noteActive(this);
}

TabGroupWindow::~TabGroupWindow() {
    // The editors own their windows: give them back rather than delete them with this one.
    while (count() > 0) {
        DocumentWindow* window = page(0);
        tabs_->removeTab(0);
        // The header stack became the header's parent in insert(), so without this the header
        // would be deleted with the group.
        window->header()->setParent(window);
        window->header()->hide();
        window->setParent(nullptr);
    }
    activations().removeAll(this);
}

TabGroupWindow* TabGroupWindow::of(const QWidget* window) {
    for (const QPointer<TabGroupWindow>& group : activations())
        if (group && group->indexOf(static_cast<const DocumentWindow*>(window)) >= 0) return group;
    return nullptr;
}

TabGroupWindow* TabGroupWindow::lastActive() {
    // Another kind of active window, such as a dialog, falls through to the list.
    if (auto* active = qobject_cast<TabGroupWindow*>(QApplication::activeWindow())) return active;
    for (const QPointer<TabGroupWindow>& group : activations())
        if (group && group->isVisible()) return group;
    return nullptr;
}

void TabGroupWindow::place(DocumentWindow* window) {
    if (of(window)) return;
    TabGroupWindow* group = lastActive();
    if (group && group->identifier() == window->tabbingIdentifier()) {
        // With the third tab of five current, the window goes in at 2 + 1 = 3, right after it.
        group->insert(window, group->indexOf(group->current()) + 1);
        return;
    }
    group = new TabGroupWindow(window->tabbingIdentifier());
    group->insert(window, 0);
}

// identifier_ answers only while the group has no tab, as between the constructor and the first
// insert().
QString TabGroupWindow::identifier() const { return current() ? current()->tabbingIdentifier() : identifier_; }

int TabGroupWindow::count() const { return tabs_->count(); }

DocumentWindow* TabGroupWindow::page(int index) const {
    // Gives null for an index with no tab, and for a tab whose data insert() has not yet set.
    return static_cast<DocumentWindow*>(tabs_->tabData(index).value<void*>());
}

int TabGroupWindow::indexOf(const DocumentWindow* window) const {
    for (int index = 0; index < count(); ++index)
        if (page(index) == window) return index;
    return -1;
}

DocumentWindow* TabGroupWindow::current() const { return count() ? page(tabs_->currentIndex()) : nullptr; }

void TabGroupWindow::insert(DocumentWindow* window, int index) {
    pages_->addWidget(window);
    headers_->addWidget(window->header());
    window->header()->show();
    window->installEventFilter(this);
    const int at = tabs_->insertTab(std::clamp(index, 0, count()), QString());
    tabs_->setTabData(at, QVariant::fromValue(static_cast<void*>(window)));
    // The first tab became current before it had its window.
    if (tabs_->currentIndex() == at) currentChanged(at);
    updateTitles();
}

void TabGroupWindow::remove(DocumentWindow* window) {
    const int index = indexOf(window);
    if (index < 0) return;
    // Taken off first, so that title changes during the move no longer reach updateTitles().
    window->removeEventFilter(this);
    // Keep the focus out of a window that leaves, and let the next tab take it.
    const bool wasCurrent = index == tabs_->currentIndex();
    tabs_->removeTab(index);
    pages_->removeWidget(window);
    headers_->removeWidget(window->header());
    window->header()->setParent(window);
    window->header()->hide();
    window->setParent(nullptr);
    window->hide();
    if (count() == 0) {
        // Closed rather than hidden: closing the last window quits the application, as a Linux desktop expects
        // (no dock brings a windowless process back).
        activations().removeAll(this);
        close();
        return;
    }
    // removeTab() may already have led here, but the leaving window was then still in the stacks;
    // run again, it settles both stacks on the next tab.
    if (wasCurrent) currentChanged(tabs_->currentIndex());
    updateTitles();
}

void TabGroupWindow::select(DocumentWindow* window) {
    const int index = indexOf(window);
    if (index >= 0) tabs_->setCurrentIndex(index);
}

void TabGroupWindow::selectNext() {
    if (count() > 1) tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % count());
}

void TabGroupWindow::selectPrevious() {
    // count() is added first so that the first of 3 tabs gives (0 + 3 - 1) % 3 = 2, not a negative
    // index.
    if (count() > 1) tabs_->setCurrentIndex((tabs_->currentIndex() + count() - 1) % count());
}

void TabGroupWindow::currentChanged(int index) {
    DocumentWindow* window = index >= 0 ? page(index) : nullptr;
    // Null when the last tab has gone, and when the bar reports its first tab before insert() has
    // set the data; insert() then calls again.
    if (!window) return;
    // A tab left behind is no longer the key window: its quick panel closes.
    for (int other = 0; other < count(); ++other)
        if (other != index) page(other)->controller()->dismissPanel();
    pages_->setCurrentWidget(window);
    headers_->setCurrentWidget(window->header());
    updateTitles();
    // A group in the background leaves the focus alone; changeEvent() calls becameKey() once it is
    // activated.
    if (isActiveWindow()) {
        window->controller()->focus().restoreDocumentFocus(true);
        window->controller()->becameKey();
    }
}

void TabGroupWindow::updateTitles() {
    for (int index = 0; index < count(); ++index) {
        const DocumentWindow* window = page(index);
        QString title = window->windowTitle();
        // The tab bar would show the "[*]" placeholder as it stands, so it is replaced here; in
        // the group's own title Qt does that from setWindowModified().
        title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
        tabs_->setTabText(index, title);
        tabs_->setTabToolTip(index, window->windowFilePath());
    }
    if (const DocumentWindow* window = current()) {
        QString title = window->windowTitle();
        if (!window->subtitle().isEmpty()) title += QStringLiteral(" — ") + window->subtitle();
        setWindowTitle(title + QStringLiteral(" — ") + QCoreApplication::applicationName());
        setWindowModified(window->isWindowModified());
        setWindowFilePath(window->windowFilePath());
    }
}

void TabGroupWindow::closeTab(int index) {
    // The tab is not removed here: closing is asked of the controller, which may refuse, and the
    // tab then stays.
    if (DocumentWindow* window = page(index)) window->controller()->close();
}

void TabGroupWindow::closeEvent(QCloseEvent* event) {
    // Each tab's document asks to save; a cancel keeps this window and the tabs not yet closed.
    QPointer<TabGroupWindow> self(this);
    // Relies on each successful close taking its tab out of the group. self turns null if the
    // group is deleted on the way, and count() is then not read.
    while (self && count() > 0) {
        if (!current()->controller()->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TabGroupWindow::changeEvent(QEvent* event) {
    // isActiveWindow() tells gaining from losing activation, since both send the same event type.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        noteActive(this);
        if (DocumentWindow* window = current()) window->controller()->becameKey();
    } else if (event->type() == QEvent::ActivationChange) {
        // The quick panel belongs to the key window only.
        if (DocumentWindow* window = current()) window->controller()->dismissPanel();
    }
    QMainWindow::changeEvent(event);
}

bool TabGroupWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event is only watched: the base class's answer lets it go on to the page.
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange) updateTitles();
    return QMainWindow::eventFilter(watched, event);
}
