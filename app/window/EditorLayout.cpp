/*
 * Builds the window's widget tree and places its dividers. An outer splitter holds the optional
 * sidebar and a column; the column stacks the notice above a second splitter with the source and
 * the reader. Setting a divider needs real widths, so before the window is shown a request is only
 * noted, in pendingSidebar_ or centreDivider_, and the event filter carries it out at the
 * splitter's next resize. Drags are held within limits by the constrain functions.
 */
#include "window/EditorLayout.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorRoot.h"
#include "window/NoticeBar.h"

namespace {
// The two sizes keep their sum: of 1000 in all, position 300 gives 300 and 700. setSizes() emits
// no splitterMoved, so the handlers that call this aren't entered again.
void placeDivider(QSplitter& splitter, int position) {
    QList<int> sizes = splitter.sizes();
    if (sizes.size() < 2) return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = position;
    sizes[1] = total - position;
    splitter.setSizes(sizes);
}
}  // namespace

EditorLayout::EditorLayout(DocumentWindow& window, SourceView& source)
    : QObject(&window),
      window_(window),
      source_(source),
      root_(new EditorRoot),
      outer_(new QSplitter(Qt::Horizontal)),
      column_(new QWidget),
      notice_(new NoticeBar),
      split_(new QSplitter(Qt::Horizontal)),
      reader_(new QWidget),
      // Owned by the window until a tab row shows it, so that a window never shown frees it too.
      header_(new QWidget(&window)),
      modes_(new QButtonGroup(header_)) {
    header_->hide();
    buildHeader();

    split_->setChildrenCollapsible(false);
    split_->setHandleWidth(1);
    outer_->setChildrenCollapsible(false);
    outer_->setHandleWidth(1);
    window_.setContent(root_);
    root_->setContent(outer_);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(notice_);
    column->addWidget(split_, 1);
    outer_->addWidget(column_);
    // QSplitter has no hook before a divider moves, so a position past the limits is corrected at once.
    connect(outer_, &QSplitter::splitterMoved, this, [this](int position, int index) {
        if (index != 1 || !sidebar_) return;
        const int allowed = constrainSidebar(position, outer_->width());
        if (allowed != position) placeDivider(*outer_, allowed);
        Q_EMIT sidebarMoved(allowed);
    });
    connect(split_, &QSplitter::splitterMoved, this, [this](int position, int) {
        const int allowed = constrainPanes(position, split_->width());
        if (allowed != position) placeDivider(*split_, allowed);
    });
    connect(root_, &EditorRoot::filesDropped, this, &EditorLayout::filesDropped);

    auto* readerLayout = new QVBoxLayout(reader_);
    readerLayout->setContentsMargins(0, 0, 0, 0);
    source_.setFrameShape(QFrame::NoFrame);
    split_->addWidget(&source_);
    split_->addWidget(reader_);
    split_->installEventFilter(this);
    outer_->installEventFilter(this);
}

EditorLayout::~EditorLayout() {
    split_->removeEventFilter(this);
    outer_->removeEventFilter(this);
}

void EditorLayout::buildHeader() {
    auto* row = new QHBoxLayout(header_);
    row->setSpacing(10);
    row->setContentsMargins(8, 0, 12, 0);
    for (const HeaderButtons::Spec& spec : HeaderButtons::all()) {
        QAbstractButton* button = HeaderButtons::make(spec);
        buttons_[static_cast<size_t>(spec.button)] = button;
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, which = spec.button] { Q_EMIT buttonClicked(which); });
    }
    row->addLayout(HeaderButtons::modeControl(*modes_));
    connect(modes_, &QButtonGroup::idClicked, this, &EditorLayout::modeChosen);
    header_->setFixedHeight(28);
}

QAbstractButton* EditorLayout::button(Button button) const { return buttons_[static_cast<size_t>(button)]; }

QAbstractButton* EditorLayout::segment(Mode mode) const { return modes_->button(static_cast<int>(mode)); }

void EditorLayout::show(Mode mode) {
    mode_ = mode;
    if (QAbstractButton* selected = segment(mode)) selected->setChecked(true);
    source_.setVisible(mode != Mode::reading);
    reader_->setVisible(mode != Mode::source);
    if (split_->count() > 1) split_->handle(1)->setVisible(mode == Mode::split);
    if (mode == Mode::split) {
        // An invisible splitter has no dependable width, so halving waits for its next resize.
        centreDivider_ = !split_->isVisible();
        if (!centreDivider_) placeDivider(*split_, split_->width() / 2);
    }
}

// isHidden() reads the handle's own flag, so the answer holds before the window is on screen too.
bool EditorLayout::isDividerShown() const { return split_->count() > 1 && !split_->handle(1)->isHidden(); }

bool EditorLayout::isContainer(const QWidget* widget) const {
    // The source itself is left out, being a proper home for the focus; its viewport counts as a
    // container.
    const QWidget* containers[] = {&window_, root_, outer_, column_, notice_, split_, reader_, source_.viewport()};
    return std::find(std::begin(containers), std::end(containers), widget) != std::end(containers);
}

void EditorLayout::popUp(std::unique_ptr<QMenu> menu, Button under) const {
    const QAbstractButton* anchor = button(under);
    QPoint at;
    if (anchor->isVisible()) {
        at = anchor->mapToGlobal(QPoint(0, anchor->height()));
        // Opening leftwards where it would pass the window's right edge.
        const int right = window_.mapToGlobal(QPoint(window_.width(), 0)).x();
        at.setX(std::min(at.x(), right - menu->sizeHint().width()));
    } else {
        // With no button to hang from, the menu opens near the top right: a window 900 wide gives
        // x 700 for contents, 730 otherwise; the floor of 0 keeps it from starting left of the
        // window.
        const int inset = under == Button::contents ? 200 : 170;
        at = root_->mapToGlobal(QPoint(std::max(window_.width() - inset, 0), 0));
    }
    // popup() returns at once, so the menu must outlive this call and its unique_ptr.
    QMenu* shown = menu.release();
    // Deleted once closed; a chosen item's action has run by then.
    connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(at);
}

void EditorLayout::setSidebar(QWidget* sidebar) {
    if (sidebar == sidebar_) return;
    if (sidebar_) {
        sidebar_->hide();
        // Without a parent the old sidebar leaves the splitter and is no longer deleted with the
        // window, so its owner has to free it.
        sidebar_->setParent(nullptr);
    }
    sidebar_ = sidebar;
    pendingSidebar_.reset();
    if (!sidebar_) return;
    outer_->insertWidget(0, sidebar_);
    outer_->setStretchFactor(0, 0);
    // Extra width goes to the column, so the sidebar keeps its width as the window grows.
    outer_->setStretchFactor(1, 1);
}

void EditorLayout::showSidebar(bool visible, int width) {
    if (sidebar_) sidebar_->setVisible(visible);
    if (visible && sidebar_) {
        if (outer_->isVisible()) {
            placeSidebar(width);
        } else {
            pendingSidebar_ = width;  // placed at the first resize, when the window has its width
        }
    }
    if (mode_ == Mode::split) {
        // The sidebar's change alters the width left for the panes, known only after the splitter
        // has laid out; the mode is tested again because it may change before then.
        QTimer::singleShot(0, this, [this] {
            if (mode_ == Mode::split && split_->isVisible()) placeDivider(*split_, split_->width() / 2);
        });
    }
}

void EditorLayout::placeSidebar(int width) {
    // Caps the width at what leaves the column 430, the cap itself being at least 170: a width of
    // 300 stays 300 in 1000, and becomes 170 in 550.
    placeDivider(*outer_, std::min(width, std::max(outer_->width() - 430, 170)));
}

void EditorLayout::placeSidebarDivider(int width) {
    if (sidebar_ && !sidebar_->isHidden()) placeDivider(*outer_, constrainSidebar(width, outer_->width()));
}

// The upper limit is applied last and wins: in 1000 the range is 160 to 480, in 700 a drag to 600
// stops at 280.
int EditorLayout::constrainSidebar(int x, int width) { return std::min(std::max(x, 160), std::min(width - 420, 480)); }

// From a width of 400 up, each pane keeps 200: in 1000 the divider stays between 200 and 800.
int EditorLayout::constrainPanes(int x, int width) { return std::min(std::max(x, 200), width - 200); }

bool EditorLayout::eventFilter(QObject* watched, QEvent* event) {
    // A window that is not shown yet has no width to halve; its first real one is halved once the splitter has
    // laid out its panes.
    if (watched == outer_ && event->type() == QEvent::Resize && pendingSidebar_) {
        // Emptied as it is read, so that later resizes leave the divider where it was dragged.
        const int width = *std::exchange(pendingSidebar_, std::nullopt);
        QTimer::singleShot(0, this, [this, width] {
            if (sidebar_ && !sidebar_->isHidden()) placeSidebar(width);
        });
    }
    if (watched == split_ && event->type() == QEvent::Resize && centreDivider_) {
        centreDivider_ = false;
        QTimer::singleShot(0, this, [this] {
            if (mode_ == Mode::split) placeDivider(*split_, split_->width() / 2);
        });
    }
    // The event is only watched: the base returns false, so the splitter still handles it.
    return QObject::eventFilter(watched, event);
}
