/*
 * Shows a workspace's folder as a tree beside the editor, under a title and two buttons and above
 * a status line. reload() is the centre: it gives the model the project's current tree, reopens
 * folders, selects the open document and sets the status. Clicks, keys and the context menu act
 * through the owning window, the workspace or the file manager. The set of expanded folders
 * belongs to the workspace, and `restoring_` keeps expansions made by reload() out of it. Tree
 * paths are file-name bytes, decoded to QString where Qt needs them.
 */
#include "workspace/FileSidebar.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "platform/FileManager.h"
#include "preview/PreviewController.h"
#include "shell/Icons.h"
#include "shell/Localization.h"
#include "source/EditorColor.h"
#include "source/QtText.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "workspace/FileTree.h"
#include "workspace/ProjectTreeModel.h"
#include "workspace/Workspace.h"

namespace {

const EditorColor& background() {
    static const EditorColor color = editorColor(QColor::fromRgbF(0.965F, 0.965F, 0.965F), 0x1B1B20);
    return color;
}

// Sized in pixels because layOut() gives the labels fixed pixel heights.
QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The button is created without a parent, so the caller must give it one, as the constructor does.
// It takes no focus, so a click leaves the keyboard where it was.
QToolButton* imageButton(const char* symbol, const char* title) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(Icons::named(QString::fromLatin1(symbol)));
    button->setIconSize(QSize(14, 14));
    button->setToolTip(Localization::text(title));
    button->setAccessibleName(Localization::text(title));
    return button;
}

QString pathText(std::string_view path) { return QFile::decodeName(QByteArrayView(path).toByteArray()); }

}  // namespace

FileSidebar::FileSidebar(EditorWindow& editor, std::shared_ptr<Workspace> project)
    : owner_(&editor),
      project_(std::move(project)),
      model_(new ProjectTreeModel(this)),
      outline_(new FileTree(this)),
      title_(new QLabel(this)),
      status_(new QLabel(this)),
      add_(imageButton("plus", "New Markdown File…")),
      refresh_(imageButton("arrow.clockwise", "Refresh Folder")) {
    setFocusPolicy(Qt::NoFocus);
    resize(project_->width(), 600);

    title_->setFont(systemFont(13, QFont::DemiBold));
    title_->setToolTip(project_->rootPath());
    status_->setFont(systemFont(11));
    status_->setForegroundRole(QPalette::PlaceholderText);
    add_->setParent(this);
    refresh_->setParent(this);
    connect(add_, &QToolButton::clicked, this, [this] { createFile(false); });
    connect(refresh_, &QToolButton::clicked, this, &FileSidebar::reloadDisk);

    outline_->setModel(model_);
    outline_->setHeaderHidden(true);
    outline_->header()->setStretchLastSection(true);
    outline_->setIndentation(13);
    outline_->setUniformRowHeights(true);
    outline_->setIconSize(QSize(ProjectTreeModel::iconSize, ProjectTreeModel::iconSize));
    outline_->setTextElideMode(Qt::ElideMiddle);
    // activate() already toggles a folder on a click; expanding on double click as well would
    // toggle it once more.
    outline_->setExpandsOnDoubleClick(false);
    outline_->setFrameShape(QFrame::NoFrame);
    outline_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outline_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outline_->setAttribute(Qt::WA_MacShowFocusRect, false);
    outline_->setFont(systemFont(13));
    outline_->setAccessibleName(Localization::text("Folder"));
    // With a transparent base and an unfilled viewport, the background painted by paintEvent()
    // shows through the tree.
    QPalette clear = outline_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    outline_->setPalette(clear);
    outline_->viewport()->setAutoFillBackground(false);
    outline_->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(outline_, &QTreeView::clicked, this, &FileSidebar::activate);
    connect(outline_, &FileTree::returnPressed, this, &FileSidebar::activate);
    connect(outline_, &FileTree::escapePressed, this, &FileSidebar::focusEditor);
    // These signals also fire for expansions made in code, which is why saveState() checks
    // `restoring_`.
    connect(outline_, &QTreeView::expanded, this, [this](const QModelIndex& index) { saveState(index, true); });
    connect(outline_, &QTreeView::collapsed, this, [this](const QModelIndex& index) { saveState(index, false); });
    connect(outline_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // popup() returns at once, so the menu lives on the heap and deletes itself when it
        // closes.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menuNeedsUpdate(*menu, outline_->indexAt(at));
        menu->popup(outline_->viewport()->mapToGlobal(at));
    });
    layOut();
}

FileSidebar::~FileSidebar() = default;

QString FileSidebar::title() const { return QFileInfo(project_->rootPath()).fileName(); }

QString FileSidebar::status() const { return statusText_; }

// The path is made absolute, cleaned and encoded because restore() and selectDocument() compare it
// byte for byte with the tree's paths. It is empty when there is no owner or the owner has no
// file.
std::string FileSidebar::currentPath() const {
    if (!owner_ || owner_->fileURL().isEmpty()) return {};
    return QFile::encodeName(QDir::cleanPath(QFileInfo(owner_->fileURL().toLocalFile()).absoluteFilePath()))
        .toStdString();
}

void FileSidebar::reload() {
    // Set before anything expands: each expansion in restore() emits a signal that would otherwise
    // add the folder to the saved set, even one opened just to reach the current document. There
    // must be no return before it is cleared.
    restoring_ = true;
    if (model_->root() != project_->tree()) model_->setRoot(project_->tree());
    restore(QModelIndex(), currentPath());
    selectDocument();
    const EditorCore::ProjectItem& tree = *project_->tree();
    // The order matters: an inaccessible folder is reported even during a scan, and a tree without
    // children counts as empty only when no scan is running.
    if (tree.inaccessible) {
        setStatus(Localization::text("Folder unavailable"));
    } else if (project_->scanning()) {
        setStatus(Localization::text("Indexing…"));
    } else if (!tree.children.empty()) {
        setStatus(Localization::text("%ld documents", static_cast<qint64>(project_->files().size())));
    } else {
        setStatus(Localization::text("Empty folder"));
    }
    restoring_ = false;
}

// Goes down only into folders it expands. A saved folder below one that stays closed is not
// reached, but remains in the saved set.
void FileSidebar::restore(const QModelIndex& folder, const std::string& current) {
    const EditorCore::ProjectItem& item = model_->item(folder);
    for (size_t row = 0; row < item.children.size(); ++row) {
        const EditorCore::ProjectItem& child = *item.children[row];
        if (!child.isFolder) break;  // folders come first
        const std::string_view path = child.urlBytes();
        // The byte after the prefix must be a slash: "/a/doc" leads to "/a/doc/x.md" but not to
        // "/a/docs/x.md". The size test comes first, so that byte exists.
        const bool leadsToCurrent =
            current.size() > path.size() && current.starts_with(path) && current[path.size()] == '/';
        if (!leadsToCurrent && !project_->expanded().contains(QtText::string(child.relativePath()))) continue;
        const QModelIndex index = model_->index(static_cast<int>(row), 0, folder);
        outline_->expand(index);
        restore(index, current);
    }
}

void FileSidebar::saveState(const QModelIndex& index, bool expanded) {
    if (restoring_ || !index.isValid()) return;
    const QString path = QtText::string(model_->item(index).relativePath());
    if (expanded) {
        project_->expanded().insert(path);
    } else {
        project_->expanded().remove(path);
    }
}

void FileSidebar::selectDocument() {
    const std::string current = currentPath();
    if (current.empty()) return;
    const auto& files = project_->files();
    const bool listed = std::any_of(files.begin(), files.end(), [&current](const EditorCore::ProjectItem::Ptr& file) {
        return file->urlBytes() == current;
    });
    // A document outside the listed files leaves the current row as it was.
    if (!listed) return;
    const QModelIndex row = model_->indexOf(current);
    if (!row.isValid()) return;
    // QTreeView::scrollTo() opens closed ancestors, so a document inside a closed folder is left
    // unselected and the folder stays closed.
    for (QModelIndex folder = row.parent(); folder.isValid(); folder = folder.parent())
        if (!outline_->isExpanded(folder)) return;
    outline_->setCurrentIndex(row);
    outline_->scrollTo(row);
}

void FileSidebar::focus() {
    outline_->setFocus(Qt::OtherFocusReason);
    // Without a current row the arrow keys have no starting point, so the first row becomes
    // current.
    if (!outline_->currentIndex().isValid() && model_->rowCount() > 0) outline_->setCurrentIndex(model_->index(0, 0));
}

void FileSidebar::focusEditor() {
    if (!owner_ || !owner_->window()) return;
    // In reading mode the focus goes to the preview or, when there is none, stays put; the source
    // is not a fallback here.
    if (owner_->mode() == Mode::reading) {
        if (PreviewController* preview = owner_->preview()) owner_->window()->makeFirstResponder(preview->view());
        return;
    }
    owner_->window()->makeFirstResponder(owner_->text());
}

void FileSidebar::activate(const QModelIndex& row) {
    if (!row.isValid()) return;
    const EditorCore::ProjectItem& item = model_->item(row);
    if (item.isFolder) {
        // setExpanded() emits expanded or collapsed, so saveState() records the change without a
        // call here.
        outline_->setExpanded(row, !outline_->isExpanded(row));
    } else if (item.canEdit) {
        // Opened once the click or key is handled: opening from an untouched window closes it, sidebar and all.
        QMetaObject::invokeMethod(
            this,
            [this, path = pathText(item.urlBytes())] {
                // The path was copied into the lambda and the owner is tested again, since the
                // tree and the window may have changed before the queued call runs.
                if (owner_) owner_->openFile(path);
            },
            Qt::QueuedConnection);
    } else {
        FileManager::reveal(pathText(item.urlBytes()));
    }
}

void FileSidebar::menuNeedsUpdate(QMenu& menu, const QModelIndex& clicked) {
    menu.clear();
    // Reset first, so that a click on empty space does not act on the item of an earlier menu.
    menuItem_.reset();
    if (clicked.isValid()) {
        const EditorCore::ProjectItem& item = model_->item(clicked);
        // The path is copied, so it stays valid if the tree is replaced while the menu is open.
        menuItem_ = MenuItem{std::string(item.urlBytes()), item.isFolder};
    }
    connect(menu.addAction(Localization::text("New Markdown File…")), &QAction::triggered, this,
            [this] { createFile(true); });
    connect(menu.addAction(Localization::text("New Folder…")), &QAction::triggered, this,
            [this] { createFolder(true); });
    connect(menu.addAction(Localization::text("Copy Path")), &QAction::triggered, this, &FileSidebar::copyPath);
    connect(menu.addAction(Localization::text("Show in File Manager")), &QAction::triggered, this,
            &FileSidebar::reveal);
    connect(menu.addAction(Localization::text("Refresh Folder")), &QAction::triggered, this, &FileSidebar::reloadDisk);
}

// For a menu opened on the file "/p/a.md" this is "/p"; on the folder "/p/b" it is "/p/b" itself.
// The add button passes false and gets the root, whatever the last menu was opened on.
QString FileSidebar::destination(bool fromMenu) const {
    if (!fromMenu || !menuItem_) return project_->rootPath();
    const QString path = pathText(menuItem_->path);
    return menuItem_->isFolder ? path : QFileInfo(path).absolutePath();
}

void FileSidebar::createFile(bool fromMenu) {
    if (owner_) owner_->newInFolder(destination(fromMenu), false);
}

void FileSidebar::createFolder(bool fromMenu) {
    if (owner_) owner_->newInFolder(destination(fromMenu), true);
}

void FileSidebar::copyPath() {
    QGuiApplication::clipboard()->setText(menuItem_ ? pathText(menuItem_->path) : project_->rootPath());
}

void FileSidebar::reveal() { FileManager::reveal(menuItem_ ? pathText(menuItem_->path) : project_->rootPath()); }

void FileSidebar::reloadDisk() {
    project_->refresh();
    // Brings the tree and status up to date at once, for instance to show indexing if a scan is
    // now running.
    reload();
}

void FileSidebar::setStatus(const QString& text) {
    // The full text is kept because the label holds a shortened one; layOut() shortens it afresh
    // for each width.
    statusText_ = text;
    layOut();
}

void FileSidebar::layOut() {
    const int w = width();
    const int h = height();
    // Geometry comes before text, as the elision reads the label's new width. At a width of 200
    // the title runs from 14 to 134, which leaves 8 pixels before the add button at 142.
    title_->setGeometry(14, 12, std::max(w - 80, 30), 20);
    title_->setText(title_->fontMetrics().elidedText(title(), Qt::ElideMiddle, title_->width()));
    add_->setGeometry(w - 58, 8, 24, 24);
    refresh_->setGeometry(w - 32, 8, 24, 24);
    // The 67 pixels are 39 above the tree and 28 below it, where the status line sits; the maximum
    // keeps a very low sidebar from giving a negative height.
    outline_->setGeometry(0, 39, w, std::max(h - 67, 0));
    status_->setGeometry(13, h - 22, std::max(w - 25, 0), 16);
    status_->setText(status_->fontMetrics().elidedText(statusText_, Qt::ElideRight, status_->width()));
}

void FileSidebar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void FileSidebar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Resolved at each paint, so the colour follows the palette of the moment.
    painter.fillRect(event->rect(), background().resolve(palette()));
}

void FileSidebar::changeEvent(QEvent* event) {
    // The model is not a widget and receives no palette event of its own, so the new palette is
    // handed to it here.
    if (event->type() == QEvent::PaletteChange) model_->setPalette(palette());
    QWidget::changeEvent(event);
}
