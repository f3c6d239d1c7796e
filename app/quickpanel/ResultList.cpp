/*
 * Holds, draws and tracks clicks on a scrolling list of result rows. setResults() replaces the
 * rows through a model reset, which also clears the list's selection, so a row has to be selected
 * again afterwards. The delegate reads each QuickResult straight from the model instead of going
 * through data(), and asks the list which row is selected. Mouse events become row signals, and
 * what a click does is left to whoever is connected to them.
 */
#include "quickpanel/ResultList.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/KeyNames.h"
#include "quickpanel/PanelColors.h"
#include "quickpanel/PanelGeometry.h"

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A modifier symbol anywhere or a leading "fn " marks a chord; ":12" and "H2" have neither, so
// badge() leaves them as they are.
bool isChord(const QString& keys) {
    for (const QChar modifier : {u'⌃', u'⌥', u'⇧', u'⌘'})
        if (keys.contains(modifier)) return true;
    return keys.startsWith(QLatin1String("fn "));
}

}  // namespace

void ResultModel::setResults(QList<QuickResult> results) {
    // The reset makes the view drop what it knows of the old rows; the modelReset signal that
    // endResetModel() sends is also what sets ResultList's selected row back to -1.
    beginResetModel();
    results_ = std::move(results);
    endResetModel();
}

// The list is flat: a valid parent is itself a row, and rows have no children.
int ResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(results_.size()); }

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= results_.size()) return {};
    const QuickResult& result = results_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return result.title;
        case Qt::AccessibleDescriptionRole:
            return result.subtitle;
        case Qt::ToolTipRole:
            // The drawn texts may be shortened to fit, so the tool tip gives both in full.
            return result.subtitle.isEmpty() ? result.title : result.title + QStringLiteral("  ") + result.subtitle;
        default:
            return {};
    }
}

Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= results_.size()) return Qt::NoItemFlags;
    return results_[index.row()].enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsSelectable;
}

// Works from the right: the badge takes what it needs, then title and detail share the rest. For
// width 600 and a badge text 40.2 wide, kw is 41 + 15 = 56, the badge starts at 529 and room is
// 471.
ResultDelegate::Cell ResultDelegate::layout(int width, qreal titleWidth, qreal detailWidth, qreal keysWidth) {
    Cell cell;
    // The 15 added pixels pad the badge around its text. Without a badge the width is 0, but the
    // right margin of 15 stays.
    const int kw = keysWidth <= 0 ? 0 : int(std::ceil(keysWidth)) + 15;
    cell.keys = QRect(width - 15 - kw, 9, kw, 20);
    cell.symbol = QRect(15, 10, 17, 17);
    // Clamped so that a very narrow row gives empty rectangles instead of negative widths.
    const int room = std::max(width - 15 - kw - 58, 0);
    // The title gets the width it needs plus 6, up to a cap: 68% of the room, or more when the
    // detail is short. With room 471 and a title of 500, a detail of 200 caps the title at 320 and
    // keeps 142 for itself; a detail of 50 lets the title grow to 409 and still fits in its 53.
    const qreal tw = std::min(std::max(0.68 * room, room - detailWidth - 12), std::ceil(titleWidth) + 6);
    const int title = int(std::floor(tw));
    cell.title = QRect(PanelGeometry::titleLeading, 9, title, 20);
    cell.detail = QRect(PanelGeometry::titleLeading + title + 9, 9, std::max(room - title - 9, 0), 18);
    return cell;
}

QString ResultDelegate::badge(const QString& keys) { return isChord(keys) ? KeyNames::render(keys) : keys; }

QSize ResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), PanelGeometry::rowHeight};
}

void ResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ResultModel*>(index.model());
    if (!model || index.row() >= model->results().size()) return;
    const QuickResult& result = model->results()[index.row()];
    // The list is transparent: the appearance is its window's.
    const bool dark = isDarkAppearance(option.widget ? option.widget->window()->palette() : option.palette);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are relative to the row's top left corner, as layout() returns
    // them.
    painter->translate(option.rect.topLeft());
    const QRect bounds(0, 0, option.rect.width(), option.rect.height());

    const auto* list = qobject_cast<const ResultList*>(option.widget);
    // The selection comes from the list's own selectedRow(), because the view's selection is
    // switched off and the option's state would not show it.
    if (list && list->selectedRow() == index.row()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(bounds).adjusted(3, 1, -3, -1), 7, 7);
        painter->fillPath(shape, PanelColors::selection().resolve(dark));
    }

    const QFont titleFont = sized(option.font, 14, QFont::Medium);
    const QFont detailFont = sized(option.font, 12, QFont::Normal);
    const QFont keysFont = sized(option.font, 13, QFont::Medium);
    // Each text is measured with the font that later draws it; otherwise the widths given to
    // layout() would not match the drawn text.
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF detailMetrics(detailFont);
    const QFontMetricsF keysMetrics(keysFont);
    const QString keys = badge(result.keys);
    const Cell cell = layout(bounds.width(), titleMetrics.horizontalAdvance(result.title),
                             detailMetrics.horizontalAdvance(result.subtitle),
                             keys.isEmpty() ? 0 : keysMetrics.horizontalAdvance(keys));

    const QColor secondary = PanelColors::secondaryLabel(dark);
    const QColor label = PanelColors::label(dark);
    painter->drawPixmap(cell.symbol.topLeft(), PanelColors::symbol(result.symbol, secondary, cell.symbol.width(),
                                                                   painter->device()->devicePixelRatioF()));

    painter->setFont(titleFont);
    painter->setPen(result.enabled ? label : secondary);
    painter->drawText(cell.title, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(result.title, Qt::ElideRight, cell.title.width()));
    // The detail may have no room left beside a long title. It is shortened in the middle, so that
    // both ends of a folder path stay readable.
    if (cell.detail.width() > 0 && !result.subtitle.isEmpty()) {
        painter->setFont(detailFont);
        painter->setPen(secondary);
        painter->drawText(cell.detail, Qt::AlignLeft | Qt::AlignVCenter,
                          detailMetrics.elidedText(result.subtitle, Qt::ElideMiddle, cell.detail.width()));
    }
    if (!keys.isEmpty()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(cell.keys), 5, 5);
        painter->fillPath(shape, QColor(128, 128, 128, 38));
        painter->setFont(keysFont);
        painter->setPen(label);
        painter->drawText(cell.keys, Qt::AlignCenter, keys);
    }
    painter->restore();
}

ResultList::ResultList(QWidget* parent) : QListView(parent), model_(new ResultModel(this)) {
    setModel(model_);
    // Row numbers mean nothing after a reset. This clears the selection without emitting
    // selectedRowChanged, so selecting row 0 of the new results counts as a change and is
    // signalled even if row 0 was selected before.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { selected_ = -1; });
    setItemDelegate(new ResultDelegate(this));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Holds because sizeHint() gives every row the same height; the view can then measure one row
    // for all of them.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSpacing(0);
    // Filled with the card's colour (PanelViews::updateColors): new rows repaint the list alone, not the editor
    // under the panel.
    viewport()->setAutoFillBackground(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // A slim scroller without arrows, as overlay scrollers look.
    setStyleSheet(QStringLiteral(
        "QListView { border: none; }"
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 110); border-radius: 3px; min-height: 24px;"
        " margin: 0 1px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

// A row outside the model, including -1, clears the selection. Only the old and the new row are
// repainted. Selecting the current row again scrolls it back into view but emits no signal.
void ResultList::selectRow(int row) {
    const QModelIndex index = model_->index(row, 0);
    const int previous = selected_;
    selected_ = index.isValid() ? row : -1;
    if (previous >= 0) update(model_->index(previous, 0));
    if (index.isValid()) {
        update(index);
        scrollTo(index);
        // Assistive technology follows the selection although the focus stays in the search field.
        QAccessibleEvent event(this, QAccessible::Selection);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }
    if (previous != selected_) Q_EMIT selectedRowChanged(selected_);
}

// Remembers the row under a left press for the release to compare with; empty space and other
// buttons give -1. The base class is not called, so its own press handling does not run.
void ResultList::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()).row() : -1;
    event->accept();
}

void ResultList::mouseReleaseEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    // A click counts only if press and release hit the same row, so dragging off a row before
    // letting go cancels it.
    if (event->button() == Qt::LeftButton && row >= 0 && row == pressed_) Q_EMIT rowClicked(row);
    pressed_ = -1;
    event->accept();
}

// Qt sends press, release, double click, release. The first release has emitted rowClicked and
// reset pressed_ to -1, so the last one emits nothing: a double click gives one rowClicked, then
// one rowDoubleClicked.
void ResultList::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() == Qt::LeftButton && row >= 0) Q_EMIT rowDoubleClicked(row);
    event->accept();
}

// Kept from the base class, which would otherwise react to drags over the rows.
void ResultList::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
