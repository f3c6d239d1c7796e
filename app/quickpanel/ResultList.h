#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "quickpanel/QuickResult.h"

// The rows of the quick panel as a list model: title, subtitle (its accessible description) and whether it can
// run (a disabled row is listed, announced as disabled, and still selectable).
class ResultModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setResults(QList<QuickResult> results);
    const QList<QuickResult>& results() const { return results_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<QuickResult> results_;
};

// Draws one row: the symbol, the title, the dimmer subtitle after it (shortened in the middle) and the key badge
// at the right, over the rounded selection.
class ResultDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the parts of a row `width` wide go, given the widths its texts need.
    struct Cell {
        QRect keys;
        QRect symbol;
        QRect title;
        QRect detail;
    };
    static Cell layout(int width, qreal titleWidth, qreal detailWidth, qreal keysWidth);
    // A badge as shown: chords in this platform's key names, ":12" and "H2" as they are.
    static QString badge(const QString& keys);
};

// The list of the quick panel. It never takes the focus, which stays in the search field; the panel decides what
// a click does (run in most modes, select in the shortcuts, where a double click runs). It keeps the selected row
// itself: a disabled row is selectable, which an item view's selection refuses.
class ResultList final : public QListView {
    Q_OBJECT

public:
    explicit ResultList(QWidget* parent);

    ResultModel& results() const { return *model_; }
    int selectedRow() const { return selected_; }
    // Selects `row` and scrolls it into view; -1 selects nothing.
    void selectRow(int row);

Q_SIGNALS:
    void selectedRowChanged(int row);
    void rowClicked(int row);
    void rowDoubleClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ResultModel* model_;
    int selected_ = -1;
    int pressed_ = -1;
};
