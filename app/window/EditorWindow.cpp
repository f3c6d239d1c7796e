#include "window/EditorWindow.h"

#include "shell/Document.h"
#include "shell/DocumentController.h"
#include "shell/Settings.h"
#include "shell/Application.h"
#include "shell/ExtraCommand.h"
#include "shell/Localization.h"
#include "shell/ResponderChain.h"
#include "window/DocumentWindow.h"
#include "window/EditorRoot.h"
#include "window/HeaderButtons.h"
#include "window/LineFlash.h"
#include "window/LivePreview.h"
#include "window/TabGroupWindow.h"

#include "source/LineNumbers.h"
#include "source/SourceView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {
constexpr auto modeKey = "mode";
constexpr int highlightDelay = 32;
constexpr int scrollSyncDelay = 25;

double uptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The UTF-8 length of `string`, counted without converting it (a large document is counted in place).
qint64 utf8Length(const QString& string) {
    qint64 length = 0;
    for (const QChar character : string) {
        const char16_t unit = character.unicode();
        // A surrogate pair is one four-byte scalar: two bytes for each half.
        length += unit < 0x80 ? 1 : unit < 0x800 ? 2 : QChar::isSurrogate(unit) ? 2 : 3;
    }
    return length;
}

void placeDivider(QSplitter& splitter, int position) {
    QList<int> sizes = splitter.sizes();
    if (sizes.size() < 2) return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = position;
    sizes[1] = total - position;
    splitter.setSizes(sizes);
}

QAction* findItem(const QList<QAction*>& items, const QString& action, std::optional<EditorAction::Kind> extra) {
    for (QAction* item : items) {
        if (item->menu())
            if (QAction* found = findItem(item->menu()->actions(), action, extra)) return found;
        if (item->property("action").toString() != action) continue;
        const std::optional<ExtraCommand> row = ExtraCommand::of(item);
        if (!extra || (row && row->action.kind() == *extra)) return item;
    }
    return nullptr;
}

EditorWindow::PreviewFactory& previewFactory() {
    static EditorWindow::PreviewFactory factory = [](EditorWindow& editor) {
        return std::make_unique<LivePreview>(editor);
    };
    return factory;
}

int tagOf(QAction* item) { return item->property("tag").toInt(); }
}  // namespace

EditorWindow::EditorWindow(const QString& initialText)
    : text(new SourceView),
      rootView(new EditorRoot(this)),
      layout(new QSplitter(Qt::Horizontal)),
      split(new QSplitter(Qt::Horizontal)),
      reader(new QWidget),
      header(new QWidget),
      buttons(new QButtonGroup(header)),
      add(HeaderButtons::button("plus.circle", "Insert Block", "⌘/")),
      folder(HeaderButtons::button("sidebar.left", "Toggle Sidebar", "⌥⌘B")),
      commands(HeaderButtons::button("command", "Command Palette", "⇧⌘P")),
      shortcuts(HeaderButtons::button("keyboard", "Keyboard Shortcuts", "⌥⌘/")),
      contents(HeaderButtons::button("list.bullet", "Document Outline", "⇧⌘O")),
      flash_(new LineFlash(*text)) {
    window_ = new DocumentWindow(this);
    buildHeader();

    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    layout->setChildrenCollapsible(false);
    layout->setHandleWidth(1);
    window_->setContent(rootView);
    rootView->setContent(layout);
    layout->addWidget(split);
    // QSplitter has no hook before a divider moves, so a position past the limits is corrected at once.
    connect(layout, &QSplitter::splitterMoved, this, [this](int position, int index) {
        const int allowed = constrainSidebar(position, layout->width());
        if (index == 1 && allowed != position) placeDivider(*layout, allowed);
    });
    connect(split, &QSplitter::splitterMoved, this, [this](int position, int) {
        const int allowed = constrainPanes(position, split->width());
        if (allowed != position) placeDivider(*split, allowed);
    });

    text->setFrameShape(QFrame::NoFrame);
    text->setReplacer(this);
    connect(text, &MultiCursorView::edited, this, &EditorWindow::storageEdited);
    connect(text, &QsciScintilla::modificationChanged, this, [this](bool edited) {
        window_->setWindowModified(edited);
        Q_EMIT editedChanged(edited);
    });
    connect(text->verticalScrollBar(), &QScrollBar::valueChanged, this, &EditorWindow::scrolled);

    auto* readerLayout = new QVBoxLayout(reader);
    readerLayout->setContentsMargins(0, 0, 0, 0);
    split->addWidget(text);
    split->addWidget(reader);
    split->installEventFilter(this);

    highlightWork_.setSingleShot(true);
    highlightWork_.setInterval(highlightDelay);
    connect(&highlightWork_, &QTimer::timeout, this, &EditorWindow::highlight);
    scrollWork_.setSingleShot(true);
    scrollWork_.setInterval(scrollSyncDelay);
    connect(&scrollWork_, &QTimer::timeout, this, &EditorWindow::syncPreview);

    const qint64 bytes = utf8Length(initialText);
    if (bytes > largeDocumentBytes) {
        // Putting megabytes into the view takes long enough to be seen: the window shows first and
        // takes the text once it is on screen, read-only until then.
        pendingText_ = initialText;
        text->setReadOnly(true);
        text->viewport()->installEventFilter(this);
    } else {
        load(initialText);
        forgetUndo();
    }
    setMode(startingMode(storedMode(), bytes), false);
}

void EditorWindow::loadPendingText() {
    if (!pendingText_) return;
    const QString pending = std::move(*pendingText_);
    pendingText_.reset();
    text->viewport()->removeEventFilter(this);
    text->setReadOnly(false);
    load(pending);
    forgetUndo();
}

void EditorWindow::setPreviewFactory(PreviewFactory factory) { previewFactory() = std::move(factory); }

EditorWindow::~EditorWindow() {
    text->setReplacer(nullptr);
    split->removeEventFilter(this);
    text->viewport()->removeEventFilter(this);
    closePreview();
    delete window_;
}

void EditorWindow::buildHeader() {
    auto* row = new QHBoxLayout(header);
    row->setSpacing(10);
    row->setContentsMargins(8, 0, 12, 0);
    for (QAbstractButton* button : {folder, commands, shortcuts, contents, add}) row->addWidget(button);
    // The buttons run the menu items of the same commands, so they follow the items' enabled state.
    connect(folder, &QAbstractButton::clicked, this, [this] { runMenuItem(QStringLiteral("performExtra:"), EditorAction::Kind::sidebar); });
    connect(commands, &QAbstractButton::clicked, this, [this] { runMenuItem(QStringLiteral("showCommands:")); });
    connect(shortcuts, &QAbstractButton::clicked, this, [this] { runMenuItem(QStringLiteral("showShortcuts:")); });
    connect(contents, &QAbstractButton::clicked, this, [this] { runMenuItem(QStringLiteral("outline:")); });
    connect(add, &QAbstractButton::clicked, this, [this] { runMenuItem(QStringLiteral("insertBlock:")); });
    row->addLayout(HeaderButtons::modeControl(*buttons));
    connect(buttons, &QButtonGroup::idClicked, this, &EditorWindow::switchMode);
    header->setFixedHeight(28);
}

DocumentWindow* EditorWindow::window() const { return window_; }

void EditorWindow::runMenuItem(const QString& action, std::optional<EditorAction::Kind> extra) {
    Application* application = Application::instance();
    if (!application) return;
    QList<QAction*> items;
    for (QMenu* menu : application->menus()) items.append(menu->menuAction());
    if (QAction* item = findItem(items, action, extra)) application->chain().perform(item, text);
}

void EditorWindow::setDocument(Document* document) {
    document_ = document;
    documentRenamed();
}

bool EditorWindow::close() { return !document_ || document_->controller().close(*document_); }

void EditorWindow::open(const QList<QUrl>& urls) {
    if (document_) document_->controller().openURLs(urls, this);
}

void EditorWindow::openFile(const QString& path) {
    if (document_) document_->controller().openFile(QUrl::fromLocalFile(path), this, std::nullopt);
}

QUrl EditorWindow::fileURL() const { return document_ ? document_->fileURL() : QUrl(); }

bool EditorWindow::isPristine() const {
    return document_ && document_->fileURL().isEmpty() && !isEdited() && !pendingText_ && text->length() == 0 &&
           !text->hasMarkedText() && !text->isUndoAvailable();
}

QString EditorWindow::string() const { return pendingText_ ? *pendingText_ : text->text(); }

void EditorWindow::load(const QString& string) {
    if (pendingText_) {
        pendingText_.reset();
        text->viewport()->removeEventFilter(this);
        text->setReadOnly(false);
    }
    // Wrapping lays out every line as the text arrives: seconds for a document of megabytes, which
    // therefore starts unwrapped (Word Wrap still turns it on).
    if (string.size() > largeDocumentBytes) text->setSoftWrap(false);
    text->setText(string);
    text->updateFont();
    setCaret(0);
    text->verticalScrollBar()->setValue(0);
    scheduleHighlight();
}

bool EditorWindow::isEdited() const { return text->isModified(); }

void EditorWindow::markSaved() { text->setModified(false); }

void EditorWindow::forgetUndo() {
    text->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    text->setModified(false);
}

void EditorWindow::documentRenamed() {
    if (!document_) return;
    window_->setWindowTitle(document_->displayName() + QStringLiteral("[*]"));
    window_->setWindowFilePath(document_->fileURL().toLocalFile());
}

Mode EditorWindow::startingMode(std::optional<Mode> preference, qint64 utf8Bytes) {
    if (utf8Bytes > largeDocumentBytes) return Mode::source;
    const Mode mode = preference.value_or(Mode::split);
    if (utf8Bytes == 0 && mode == Mode::reading) return Mode::split;
    return mode;
}

std::optional<Mode> EditorWindow::storedMode() {
    const QVariant stored = Settings::make().value(modeKey);
    bool isNumber = false;
    const long long raw = stored.toLongLong(&isNumber);
    return isNumber ? modeFromRaw(raw) : std::nullopt;
}

void EditorWindow::setMode(Mode mode, bool remember) {
    if (remember) Settings::make().setValue(modeKey, static_cast<int>(mode));
    mode_ = mode;
    if (QAbstractButton* segment = buttons->button(static_cast<int>(mode))) segment->setChecked(true);
    text->setVisible(mode != Mode::reading);
    reader->setVisible(mode != Mode::source);
    updateDividers();
    if (mode == Mode::split) {
        centreDivider_ = !split->isVisible();
        if (!centreDivider_) placeDivider(*split, split->width() / 2);
    }
    QWidget* initial = text;
    if (mode == Mode::reading) initial = preview_ ? preview_->view() : nullptr;
    window_->setInitialFirstResponder(initial);
    if (initial) initial->setFocus(Qt::OtherFocusReason);
    if (mode == Mode::source) {
        closePreview();
    } else {
        QTimer::singleShot(0, this, &EditorWindow::preparePreview);
    }
    scheduleHighlight();
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (pendingText_ && event->type() == QEvent::Paint && watched == text->viewport())
        QTimer::singleShot(0, this, &EditorWindow::loadPendingText);
    // A window that is not shown yet has no width to halve; its first real one is halved once the
    // splitter has laid out its panes.
    if (watched == split && event->type() == QEvent::Resize && centreDivider_) {
        centreDivider_ = false;
        QTimer::singleShot(0, this, [this] {
            if (mode_ == Mode::split) placeDivider(*split, split->width() / 2);
        });
    }
    return QObject::eventFilter(watched, event);
}

void EditorWindow::switchMode(int raw) {
    if (const auto mode = modeFromRaw(raw)) setMode(*mode, true);
}

void EditorWindow::preparePreview() {
    if (closing_ || mode_ == Mode::source || (suspended_ && !needsHTML && !needsPrint)) return;
    if (!preview_) {
        preview_ = previewFactory()(*this);
        preview_->setPageZoom(text->pointSize() / normalPointSize);
        if (mode_ == Mode::reading) {
            window_->setInitialFirstResponder(preview_->view());
            restoreDocumentFocus(false);
        }
    }
    preview_->refresh();
}

void EditorWindow::closePreview() {
    if (!preview_) return;
    preview_->close();
    preview_.reset();
}

void EditorWindow::scheduleHighlight() {
    highlightWork_.stop();
    if (mode_ == Mode::reading) return;
    highlightWork_.start();
}

void EditorWindow::highlight() {
    text->highlight();
    Q_EMIT highlighted();
}

void EditorWindow::storageEdited(qint64 location) {
    text->lineNumbers().invalidate(location);
    ++revision_;
    if (preview_) preview_->requestRefresh();
    scheduleHighlight();
}

void EditorWindow::scrolled() {
    text->lineNumbers().update();
    scheduleHighlight();
    if (mode_ != Mode::split) return;
    scrollWork_.start();
}

void EditorWindow::syncPreview() {
    if (mode_ != Mode::split || !preview_) return;
    const QScrollBar* bar = text->verticalScrollBar();
    if (bar->maximum() <= 0) return;
    preview_->sync(std::clamp(double(bar->value()) / bar->maximum(), 0.0, 1.0));
}

void EditorWindow::visited() {
    lastVisit_ = uptime();
    if (suspended_) {
        suspended_ = false;
        QTimer::singleShot(0, this, &EditorWindow::preparePreview);
    }
    TabGroupWindow* group = window_->tabGroup();
    if (!group || group->count() < 4) return;
    std::vector<EditorWindow*> others;
    for (int index = 0; index < group->count(); ++index) {
        EditorWindow* other = group->page(index)->controller();
        if (other != this && other->mode_ == Mode::split && !other->needsHTML && !other->needsPrint)
            others.push_back(other);
    }
    std::stable_sort(others.begin(), others.end(),
                     [](const EditorWindow* a, const EditorWindow* b) { return a->lastVisit_ > b->lastVisit_; });
    for (size_t index = 2; index < others.size(); ++index) {
        EditorWindow* other = others[index];
        if (other->suspended_) continue;
        other->suspended_ = true;
        other->closePreview();
    }
}

int EditorWindow::pointSize() const { return static_cast<int>(text->pointSize()); }

void EditorWindow::zoom(int size) {
    text->setPointSize(std::clamp(size, minimumPointSize, maximumPointSize));
    text->lineNumbers().update();
    if (preview_) preview_->setPageZoom(text->pointSize() / normalPointSize);
    scheduleHighlight();
}

void EditorWindow::findText(int action) {
    loadPendingText();
    if (mode_ == Mode::reading) setMode(Mode::split, false);
    text->setFocus(Qt::OtherFocusReason);
    text->findText(action);
}

void EditorWindow::printPreview() {
    if (mode_ == Mode::source) setMode(Mode::split, false);
    needsPrint = true;
    preparePreview();
}

void EditorWindow::newWindowForTab() {
    if (document_) document_->controller().newTab(this);
}

void EditorWindow::present() {
    TabGroupWindow::place(window_);
    TabGroupWindow* group = window_->tabGroup();
    group->select(window_);
    group->show();
    group->raise();
    group->activateWindow();
    restoreDocumentFocus(true);
    visited();
}

void EditorWindow::windowWillClose() {
    closing_ = true;
    highlightWork_.stop();
    scrollWork_.stop();
    disconnect(text, nullptr, this, nullptr);
    closePreview();
    if (TabGroupWindow* group = window_->tabGroup()) group->remove(window_);
}

int EditorWindow::constrainSidebar(int x, int width) { return std::min(std::max(x, 160), std::min(width - 420, 480)); }

int EditorWindow::constrainPanes(int x, int width) { return std::min(std::max(x, 200), width - 200); }

void EditorWindow::updateDividers() {
    if (split->count() > 1) split->handle(1)->setVisible(mode_ == Mode::split);
}

void EditorWindow::setCaret(qint64 offset) {
    text->selectRanges({{offset, 0}});
    text->scrollToRange({offset, 0});
}

bool EditorWindow::respondsTo(const QString& action) const {
    static const QStringList actions = {
        QStringLiteral("performExtra:"),
        QStringLiteral("switchMode:"),  QStringLiteral("fontLarger:"),   QStringLiteral("fontSmaller:"),
        QStringLiteral("fontNormal:"),  QStringLiteral("findText:"),     QStringLiteral("printPreview:"),
        QStringLiteral("newWindowForTab:"), QStringLiteral("performClose:"), QStringLiteral("insertBlock:"),
        QStringLiteral("insertTemplate:"), QStringLiteral("outline:"),  QStringLiteral("goTo:"),
        QStringLiteral("wrap:"), QStringLiteral("undo:"), QStringLiteral("redo:")};
    return actions.contains(action);
}

bool EditorWindow::validate(QAction* item, QString* reason) {
    const QString action = item->property("action").toString();
    if (action == QLatin1String("switchMode:")) item->setChecked(tagOf(item) == static_cast<int>(mode_));
    if (action == QLatin1String("undo:")) return text->isUndoAvailable();
    if (action == QLatin1String("redo:")) return text->isRedoAvailable();
    if (action != QLatin1String("performExtra:")) return true;
    const std::optional<ExtraCommand> row = ExtraCommand::of(item);
    if (!row) return false;
    const std::optional<QString> why = unavailableReason(row->action);
    if (why && reason) *reason = *why;
    return !why;
}

void EditorWindow::perform(QAction* item) {
    const QString action = item->property("action").toString();
    if (action == QLatin1String("performExtra:")) {
        const std::optional<ExtraCommand> row = ExtraCommand::of(item);
        if (!row) return;
        // The quick panel, once the window has one, is dismissed here before the action runs.
        performAction(row->action);
    } else if (action == QLatin1String("switchMode:")) switchMode(tagOf(item));
    else if (action == QLatin1String("fontLarger:")) fontLarger();
    else if (action == QLatin1String("fontSmaller:")) fontSmaller();
    else if (action == QLatin1String("fontNormal:")) fontNormal();
    else if (action == QLatin1String("findText:")) findText(tagOf(item));
    else if (action == QLatin1String("printPreview:")) printPreview();
    else if (action == QLatin1String("newWindowForTab:")) newWindowForTab();
    else if (action == QLatin1String("insertBlock:")) insertBlock();
    else if (action == QLatin1String("insertTemplate:")) insertTemplate(tagOf(item));
    else if (action == QLatin1String("outline:")) outline();
    else if (action == QLatin1String("goTo:")) goTo(item->property("tag").toLongLong());
    else if (action == QLatin1String("wrap:")) wrap(tagOf(item));
    // The document's undo, wherever the focus is in the window: a task ticked in the page is undone here.
    else if (action == QLatin1String("undo:")) text->undo();
    else if (action == QLatin1String("redo:")) text->redo();
    else if (action == QLatin1String("performClose:")) close();
}

Responder* EditorWindow::nextResponder() const { return document_; }
