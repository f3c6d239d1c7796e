/*
 * Presents a tree of items to Qt's views without copying it. An index carries a pointer to the
 * Folder that holds its row, not to the row's own item, so item() looks the child up by row number
 * and parent() reads the Folder's own row and parent. folderOf() makes these Folders on demand,
 * starting from top_, and they hold raw pointers into the tree under root_. setRoot() therefore
 * drops them inside a model reset, which also ends the indexes given out before.
 */
#include "workspace/ProjectTreeModel.h"

#include <QApplication>
#include <QSize>
#include <string_view>

#include "shell/Icons.h"
#include "shell/Localization.h"
#include "source/EditorColor.h"
#include "source/QtText.h"
#include "workspace/BackgroundRelease.h"

namespace {

// The symbol drawn once at the row's icon size, rather than from its SVG on every paint of every row.
QIcon drawnOnce(const QString& symbol, const QColor& tint) {
    const QIcon drawn = Icons::named(symbol, tint);
    QIcon icon;
    const QSize size(ProjectTreeModel::iconSize, ProjectTreeModel::iconSize);
    // Two sizes, 17 and 34 pixels, keep the icon sharp at both scales.
    for (const qreal ratio : {1.0, 2.0}) icon.addPixmap(drawn.pixmap(size, ratio));
    return icon;
}

}  // namespace

ProjectTreeModel::ProjectTreeModel(QObject* parent) : QAbstractItemModel(parent) {
    setPalette(QApplication::palette());
}

// top_ is destroyed after the items are handed over; destroying a Folder follows none of its raw
// pointers.
ProjectTreeModel::~ProjectTreeModel() { BackgroundRelease::release(std::move(root_)); }

void ProjectTreeModel::setRoot(Item::Ptr root) {
    beginResetModel();
    // The Folders point into the old tree, so they go before it is released. A null root is
    // accepted and leaves the model empty.
    top_.reset();
    BackgroundRelease::release(std::exchange(root_, std::move(root)));
    endResetModel();
}

void ProjectTreeModel::setPalette(const QPalette& palette) {
    const bool dark = isDarkAppearance(palette);
    const QColor orange = editorColor(QColor(0xFF, 0x95, 0x00), 0xFF9F0A).resolve(dark);
    label_ = palette.color(QPalette::WindowText);
    secondary_ = label_;
    secondary_.setAlphaF(dark ? 0.55F : 0.5F);
    folderIcon_ = drawnOnce(QStringLiteral("folder.fill"), orange);
    documentIcon_ = drawnOnce(QStringLiteral("doc.text"), secondary_);
    otherIcon_ = drawnOnce(QStringLiteral("doc"), secondary_);
    warningIcon_ = drawnOnce(QStringLiteral("exclamationmark.triangle"), secondary_);
    folderWarningIcon_ = drawnOnce(QStringLiteral("exclamationmark.triangle"), orange);
    if (root_) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

ProjectTreeModel::Folder* ProjectTreeModel::folderOf(const QModelIndex& index) const {
    if (!root_) return nullptr;
    if (!top_) top_ = std::make_unique<Folder>(Folder{root_.get(), nullptr, 0, {}});
    if (!index.isValid()) return top_.get();
    auto* parent = static_cast<Folder*>(index.internalPointer());
    // The map holds Folders by pointer, so they stay put as it grows; indexes already given out
    // depend on their addresses.
    std::unique_ptr<Folder>& folder = parent->folders[index.row()];
    if (!folder)
        folder = std::make_unique<Folder>(
            Folder{parent->item->children[size_t(index.row())].get(), parent, index.row(), {}});
    return folder.get();
}

const ProjectTreeModel::Item& ProjectTreeModel::item(const QModelIndex& index) const {
    // An invalid index stands for the root, so a tree must be set; the methods here check root_
    // before coming this way.
    if (!index.isValid()) return *root_;
    const auto* parent = static_cast<const Folder*>(index.internalPointer());
    return *parent->item->children[size_t(index.row())];
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    Folder* folder = folderOf(parent);
    if (!folder || !folder->item->isFolder || size_t(row) >= folder->item->children.size()) return {};
    return createIndex(row, column, folder);
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const auto* folder = static_cast<const Folder*>(index.internalPointer());
    // Only top_ has no parent, so its rows are top-level. For a row inside the folder at top-level
    // row 5, the result is row 5 under top_.
    if (!folder->parent) return {};
    return createIndex(folder->row, 0, folder->parent);
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (!root_ || parent.column() > 0) return 0;
    // Counting goes through item() rather than folderOf(), so it creates no Folder.
    const Item& folder = item(parent);
    return folder.isFolder ? static_cast<int>(folder.children.size()) : 0;
}

int ProjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool ProjectTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!root_ || parent.column() > 0) return false;
    // A folder can be expanded even when it is empty or could not be read.
    return parent.isValid() ? item(parent).isFolder : !root_->children.empty();
}

QString ProjectTreeModel::label(const Item& item) {
    const EditorCore::TextView path = item.relativePath();
    // Without a slash rfind() gives npos, and adding 1 wraps to 0: the whole path is the name.
    const EditorCore::TextView name = path.substr(path.rfind(u'/') + 1);
    QString text = QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    // A line feed, 0x0A, becomes U+240A.
    for (QChar& character : text)
        if (character.unicode() < 0x20) character = QChar(0x2400 + character.unicode());
    return text;
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !root_) return {};
    const Item& shown = item(index);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return label(shown);
        case Qt::ForegroundRole:
            return shown.isFolder || shown.canEdit ? label_ : secondary_;
        case Qt::DecorationRole:
            if (shown.inaccessible) return shown.isFolder ? folderWarningIcon_ : warningIcon_;
            return shown.isFolder ? folderIcon_ : shown.canEdit ? documentIcon_ : otherIcon_;
        case Qt::ToolTipRole:
            if (!shown.isFolder && !shown.canEdit) return Localization::text("Show in File Manager");
            return QtText::string(shown.relativePath());
        case Qt::SizeHintRole:
            return QSize(-1, rowHeight);
        default:
            return {};
    }
}

// Goes down one folder per round, scanning its children for the path or for a folder leading to
// it. The root's own path gives no index, as only children are compared.
QModelIndex ProjectTreeModel::indexOf(const std::string& path) const {
    if (!root_) return {};
    QModelIndex parent;
    const Item* folder = root_.get();
    for (;;) {
        bool descended = false;
        for (size_t row = 0; row < folder->children.size(); ++row) {
            const Item& child = *folder->children[row];
            const std::string_view at = child.urlBytes();
            if (at == path) return index(static_cast<int>(row), 0, parent);
            // The slash check keeps /w/src from claiming /w/src2/a; the length check before it
            // ensures that character exists.
            if (child.isFolder && path.size() > at.size() && path.starts_with(at) && path[at.size()] == '/') {
                parent = index(static_cast<int>(row), 0, parent);
                folder = &child;
                descended = true;
                break;
            }
        }
        if (!descended) return {};
    }
}
