/*
 * Covers an editor window with a dimmed panel that turns typed text into rows and runs the chosen
 * one. Each change of the text goes to search, which either displays rows at once or starts a
 * background job whose rows come back through deliver; both ways end in display. generation_ ties
 * a job to the query it was started for, and searching_ tells run that the rows on screen are not
 * yet the answer. run closes the panel before it performs a row, so that focus is back in the
 * editor when the command acts. begin must be called once after construction, and dismiss ends the
 * panel's life.
 */
#include "quickpanel/QuickPanel.h"

#include <EditorCore/QuickSearch.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <utility>

#include "platform/KeyNames.h"
#include "preview/PreviewController.h"
#include "quickpanel/CommandResults.h"
#include "quickpanel/FileNameSearch.h"
#include "quickpanel/FolderTextSearch.h"
#include "quickpanel/PanelColors.h"
#include "quickpanel/PanelSurface.h"
#include "quickpanel/PanelTab.h"
#include "quickpanel/PanelViews.h"
#include "quickpanel/ResultList.h"
#include "quickpanel/SearchField.h"
#include "quickpanel/ShortcutMap.h"
#include "quickpanel/WorkspaceFolder.h"
#include "shell/Alerts.h"
#include "shell/Application.h"
#include "shell/CommandRegistry.h"
#include "shell/Document.h"
#include "shell/DocumentController.h"
#include "shell/ExtraCommand.h"
#include "shell/Localization.h"
#include "shell/ResponderChain.h"
#include "source/QtText.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorLayout.h"
#include "window/EditorRoot.h"
#include "window/EditorWindow.h"
#include "workspace/Workspace.h"

namespace {

constexpr int folderTextDelay = 160;       // ms after the last keystroke before the folder's text is searched
constexpr int searchingNoticeDelay = 200;  // ms a running search may take before "Searching…" replaces the rows
constexpr double dimming = 0.18;

// Empty until setFolders is called, and folder() then asks the editor's workspace. The lookup is
// shared by all panels.
QuickPanel::Folders& folders() {
    static QuickPanel::Folders lookup;
    return lookup;
}

QString normalized(const QString& text) {
    return QtText::string(EditorCore::QuickSearch::normalized(QtText::view(text)));
}

// Cleaning the path first removes "." and ".." parts and doubled slashes, so that one file reached
// by two spellings gives the same path.
std::filesystem::path localPath(const QUrl& url) {
    return std::filesystem::path(QFile::encodeName(QDir::cleanPath(url.toLocalFile())).toStdString());
}

// The file's full path with the home folder written "~", as Quick Open shows a file of no folder.
EditorCore::Text abbreviated(const QString& path) {
    // The slash is part of the test so that only whole folder names match: with the home folder
    // /home/ann, /home/ann/a.md becomes ~/a.md but /home/anna/a.md stays as it is.
    const QString home = QDir::homePath();
    if (path.startsWith(home + u'/')) return QtText::text(u'~' + path.mid(home.size()));
    return QtText::text(path);
}

// The mode of the panel a menu item opens: Command Palette, Quick Open and Keyboard Shortcuts.
std::optional<QuickMode> panelOpened(const QAction& item) {
    const std::optional<CommandId> id = CommandRegistry::idOf(&item);
    if (id == CommandId::commandPalette) return QuickMode::commands;
    if (id == CommandId::quickOpen) return QuickMode::files;
    if (id == CommandId::keyboardShortcuts) return QuickMode::shortcuts;
    return std::nullopt;
}

// isHidden tells only whether that widget itself was hidden, so the parents are asked too, up to
// and including the window. Null counts as not hidden.
bool isHiddenInside(const QWidget* widget) {
    for (const QWidget* each = widget; each; each = each->parentWidget()) {
        if (each->isHidden()) return true;
        if (each->isWindow()) break;
    }
    return false;
}

// Offered where no folder is open: by search in place of folder text results, and by deliver below
// the files of an empty query.
QuickResult openFolderRow() {
    return {Localization::text("Open Folder…"), {},  QStringLiteral("folder"), QStringLiteral("⌥⌘O"),
            QuickResult::OpenFolder{},          true};
}

void announceNameChange(QWidget* widget) {
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

// previous_ takes the focused widget here, before begin moves the focus into the search field;
// dismiss gives the focus back to it. The panel stays hidden until begin.
QuickPanel::QuickPanel(EditorWindow& editor, QuickMode mode)
    : EditorPanel(editor.layout().root()), editor_(&editor), mode_(mode), previous_(editor.window()->firstResponder()) {
    // The views come before the geometry is set, because resizeEvent lays them out and uses views_
    // without a check.
    views_ = std::make_unique<PanelViews>(*this, mode, catalog());
    hide();
    setGeometry(parentWidget()->rect());
    // The panel is no part of a layout, so it follows the size of its parent through eventFilter.
    parentWidget()->installEventFilter(this);

    SearchField* input = views_->input;
    connect(input, &QLineEdit::textChanged, this, [this](const QString& text) { search(text); });
    connect(input, &SearchField::moveRequested, this, &QuickPanel::move);
    connect(input, &SearchField::runRequested, this, [this] { run(selectedRow()); });
    connect(input, &SearchField::closeRequested, this, &QuickPanel::dismiss);
    connect(views_->list, &ResultList::rowClicked, this, [this](int row) { clicked(row, false); });
    connect(views_->list, &ResultList::rowDoubleClicked, this, [this](int row) { clicked(row, true); });
    // Keeps the keyboard map on the keys of the selected row. With no row selected the index fails
    // the range test and the map gets an empty chord.
    connect(views_->list, &ResultList::selectedRowChanged, this, [this](int row) {
        if (mode_ != QuickMode::shortcuts || !views_->keymap) return;
        views_->keymap->show(row >= 0 && row < results().size() ? results()[row].keys : QString());
    });
    for (PanelTab* tab : views_->tabs)
        if (tab) connect(tab, &PanelTab::clicked, this, [this, tab] { chooseTab(tab); });
    if (views_->listen) connect(views_->listen, &QPushButton::clicked, this, &QuickPanel::toggleKeyLookup);
    if (views_->mapToggle) connect(views_->mapToggle, &QToolButton::clicked, this, &QuickPanel::toggleMap);

    delayedSearch_.setSingleShot(true);
    delayedSearch_.setInterval(folderTextDelay);
    // search restarts this timer for each new folder query, so only the last one of a quick run of
    // keystrokes reaches the queue. The notice timer starts after that, which puts "Searching…" at
    // 160 + 200 = 360 ms after the last keystroke at the earliest.
    connect(&delayedSearch_, &QTimer::timeout, this, [this] {
        if (!delayed_) return;
        queue_.add(std::exchange(delayed_, {}));
        searchingNotice_.start();
    });
    searchingNotice_.setSingleShot(true);
    searchingNotice_.setInterval(searchingNoticeDelay);
    connect(&searchingNotice_, &QTimer::timeout, this, [this] {
        if (searching_) display({}, Localization::text("Searching…"));
    });
}

// The panel can be destroyed together with its parent without dismiss having run, so jobs and the
// application's event filter are ended here too. qApp is null once the application object is gone.
QuickPanel::~QuickPanel() {
    queue_.cancelAll();
    if (listening_ && qApp) qApp->removeEventFilter(this);
}

void QuickPanel::install(Application& application) {
    EditorPanel::setFactory([](EditorWindow& editor, QuickMode mode) { return new QuickPanel(editor, mode); });
    application.setPanelOpener([](EditorWindow& editor, QuickMode mode) { editor.showPanel(mode); });
}

void QuickPanel::setFolders(Folders lookup) { folders() = std::move(lookup); }

// Returns a reference, so the empty list for the case of no application is static and outlives the
// call.
const QList<MenuCommand>& QuickPanel::catalog() const {
    static const QList<MenuCommand> none;
    const Application* application = Application::instance();
    return application ? application->catalog() : none;
}

// Null means that no folder is open. search and startBackgroundSearch branch on that, and Quick
// Open then lists open and recent documents.
PanelFolder* QuickPanel::folder() const {
    if (!editor_) return nullptr;
    return folders() ? folders()(*editor_) : WorkspaceFolder::of(Workspace::of(*editor_));
}

// The list's model holds the only set of rows. The next display replaces them, so a row that must
// outlast a new search has to be copied, as run does.
const QList<QuickResult>& QuickPanel::results() const { return views_->list->results().results(); }

int QuickPanel::selectedRow() const { return views_->list->selectedRow(); }

QString QuickPanel::countText() const { return views_->count->text(); }

void QuickPanel::begin() {
    updateColors();
    show();
    raise();
    // Modes without tabs are set up here directly; the tabbed ones leave prompt, search and focus
    // to switchTo.
    if (!hasTabs(mode_)) {
        updatePrompt();
        search({});
        views_->input->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Ctrl+Tab must reach the panel before any shortcut of the window claims it.
    qApp->installEventFilter(this);
    listening_ = true;
    // Names the mode the panel already has. No search has run yet, so switchTo does not take its
    // early return and sets everything up.
    switchTo(mode_);
}

// Can be reached again while it runs, as moving the focus or closing the panel calls out to other
// code, so the flag is set before anything else. The object lives on until control returns to the
// event loop, because the call often comes from a signal of one of its own child views.
void QuickPanel::dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    stopKeyLookup();
    if (listening_) qApp->removeEventFilter(this);
    listening_ = false;
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    EditorWindow* editor = editor_;
    // Focus is given back only while the editor still counts this as its panel. If another one has
    // taken its place, moving the focus would take it away from that one.
    if (editor && editor->palette() == this) {
        queue_.cancelAll();
        ++generation_;
        delayedSearch_.stop();
        searchingNotice_.stop();
        QWidget* target = previous_;
        // The earlier widget is no use if it is gone, has moved to another window, lies inside
        // this panel or is hidden, for instance after a change of mode. The preview in reading
        // mode or else the source text takes the focus then.
        if (!target || target->window() != window() || isAncestorOf(target) || isHiddenInside(target)) {
            const PreviewController* preview = editor->preview();
            target = editor->mode() == Mode::reading ? (preview ? preview->view() : nullptr) : editor->text();
        }
        if (target) target->setFocus(Qt::OtherFocusReason);
        editor->panelClosed(this);
    }
    hide();
    deleteLater();
}

// Each tab keeps its own query and selected row in saved_. They are stored under the old mode, so
// this has to happen before mode_ changes.
void QuickPanel::switchTo(QuickMode mode) {
    if (!hasTabs(mode_) || !hasTabs(mode)) return;
    stopKeyLookup();
    const bool wasCurrent = mode == mode_;
    if (!wasCurrent) {
        saved_[mode_] = {views_->input->text(), selectedRow()};
        mode_ = mode;
    }
    views_->tabs[0]->activate(mode == QuickMode::commands);
    views_->tabs[1]->activate(mode == QuickMode::shortcuts);
    // Choosing the tab that is already open leaves its rows alone and only selects the query,
    // ready to be typed over.
    if (wasCurrent && generation_ > 0) {
        views_->input->setFocus(Qt::OtherFocusReason);
        views_->input->selectAll();
        return;
    }
    views_->listen->setVisible(mode == QuickMode::shortcuts);
    views_->footer->setText(QuickModes::footerHint(mode));
    configureMap();
    updatePrompt();
    const auto found = saved_.find(mode);
    const Saved restored = found == saved_.end() ? Saved{} : found->second;
    // The text is set silently and searched by an explicit call. The signal could not be relied
    // on: the field emits none when both tabs have the same query, such as an empty one.
    setQuery(restored.query);
    search(restored.query);
    // display has selected the first row, which stays selected if the saved row is now past the
    // end.
    if (restored.row >= 0 && restored.row < results().size()) views_->list->selectRow(restored.row);
    views_->input->setFocus(Qt::OtherFocusReason);
    if (!restored.query.isEmpty()) views_->input->selectAll();
    // The focus may not have moved at all, so a screen reader would not otherwise learn that the
    // same field now searches something else.
    announceNameChange(views_->input);
}

void QuickPanel::chooseTab(const PanelTab* tab) {
    switchTo(tab == views_->tabs[0] ? QuickMode::commands : QuickMode::shortcuts);
}

// During a key lookup the chord belongs to the resolver, and during composition to the input
// method. Ctrl+Shift+Tab arrives as Key_Backtab, and with two tabs both directions lead to the
// other one.
bool QuickPanel::isSwitchKey(const QKeyEvent& event) const {
    if (!hasTabs(mode_) || isLookingUp() || views_->input->isComposing()) return false;
    if (event.key() != Qt::Key_Tab && event.key() != Qt::Key_Backtab) return false;
    // Exactly Ctrl among Ctrl, Alt and Super; Shift is not looked at.
    const Qt::KeyboardModifiers roles = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return roles == Qt::ControlModifier;
}

bool QuickPanel::switchTab(const QKeyEvent& event) {
    if (!isSwitchKey(event)) return false;
    switchTo(mode_ == QuickMode::commands ? QuickMode::shortcuts : QuickMode::commands);
    return true;
}

// Sets the text without starting a search. The caller has to call search or display afterwards, or
// the rows will not fit the text.
void QuickPanel::setQuery(const QString& text) {
    const QSignalBlocker quiet(views_->input);
    views_->input->setText(text);
}

void QuickPanel::updatePrompt() {
    const QString title = Localization::text(QuickModes::title(mode_));
    views_->input->setPlaceholderText(Localization::text(QuickModes::prompt(mode_)));
    views_->input->setAccessibleName(title);
    views_->list->setAccessibleName(title);
}

// Shows the answering mode, which can differ from the panel's own. The badge is left out only when
// both are tabbed modes, since the tabs name the mode there: "#word" in the command palette brings
// up the badge "Find in Folder", and deleting the "#" hides it again.
void QuickPanel::decorate(const QuickModes::Answer& answer) {
    iconSymbol_ = QString::fromLatin1(hasTabs(answer.mode) ? "magnifyingglass" : QuickModes::symbol(answer.mode));
    views_->icon->setPixmap(
        PanelColors::symbol(iconSymbol_, PanelColors::systemOrange().resolve(palette()), 21, devicePixelRatioF()));
    views_->badge->setText(Localization::text(QuickModes::title(answer.mode)));
    views_->badge->setVisible(!(hasTabs(mode_) && hasTabs(answer.mode)));
}

// Only an ExtraCommand can have a reason here; for other menu items the answer is none.
std::optional<QString> QuickPanel::unavailable(const QAction& item) const {
    if (!editor_) return std::nullopt;
    if (const std::optional<ExtraCommand> extra = ExtraCommand::of(&item))
        return editor_->unavailableReason(extra->action);
    return std::nullopt;
}

// Ends all that belonged to the previous query before it starts the new one. Cancelling alone is
// not enough, because a job may already have posted its rows; the raised generation_ makes deliver
// drop those. A remembered Enter is forgotten too, as it was meant for the old text.
void QuickPanel::search(const QString& query) {
    if (!editor_ || dismissed_) return;
    ++generation_;
    queue_.cancelAll();
    delayedSearch_.stop();
    delayed_ = {};
    searchingNotice_.stop();
    searching_ = false;
    openWhenReady_ = false;

    const QuickModes::Answer answer = QuickModes::answering(mode_, query);
    decorate(answer);
    const QString key = normalized(answer.text);
    switch (answer.mode) {
        case QuickMode::commands:
        case QuickMode::shortcuts:
            display(CommandResults::build(catalog(), answer.mode, answer.text,
                                          [this](const QAction& item) { return unavailable(item); }),
                    Localization::text("No results"));
            return;
        case QuickMode::headings:
            // The headings are collected from the text at the first heading query and reused for
            // the later ones of this panel.
            if (!headings_) headings_.emplace(editor_->string());
            display(headings_->search(key), Localization::text("No matching headings"));
            return;
        case QuickMode::lines: {
            DocumentResults::Lines line = DocumentResults::line(editor_->string(), key);
            display(std::move(line.rows), line.message);
            return;
        }
        case QuickMode::contents:
            // startBackgroundSearch relies on this test: for folder text it uses the folder
            // without checking for null.
            if (!folder()) {
                display({openFolderRow()}, Localization::text("No results"));
                return;
            }
            if (answer.text.isEmpty()) {
                display({}, Localization::text("Search text in this folder…"));
                return;
            }
            [[fallthrough]];
        case QuickMode::files:
            startBackgroundSearch(answer, key);
            return;
    }
}

// The files Quick Open offers without a folder: open editors first, then recent documents. A path
// counts once, at its first place, so a file that is both open and recent appears among the open
// ones. Without a document the list is empty, not null.
ProjectFiles QuickPanel::documentFiles() const {
    auto files = std::make_shared<std::vector<EditorCore::ProjectItem::Ptr>>();
    const Document* document = editor_ ? editor_->document() : nullptr;
    if (!document) return files;
    QList<QUrl> urls;
    for (const EditorWindow* each : document->controller().openEditors())
        if (!each->fileURL().isEmpty()) urls.append(each->fileURL());
    urls.append(document->controller().recentDocuments());
    QSet<QString> seen;
    for (const QUrl& url : urls) {
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (!url.isLocalFile() || seen.contains(path)) continue;
        seen.insert(path);
        auto item = std::make_shared<EditorCore::ProjectItem>(localPath(url), abbreviated(path), false, true);
        if (item->canEdit) files->push_back(std::move(item));
    }
    return files;
}

void QuickPanel::startBackgroundSearch(const QuickModes::Answer& answer, const QString& key) {
    PanelFolder* shown = folder();
    // Reconnects only when the folder is a different one. A second connection to the same folder
    // would start two searches for each change.
    if (shown != watchedFolder_) {
        if (watchedFolder_) disconnect(watchedFolder_, nullptr, this, nullptr);
        watchedFolder_ = shown;
        if (shown) connect(shown, &PanelFolder::changed, this, &QuickPanel::workspaceChanged);
    }
    // Taken when the job starts, since the folder may have finished scanning by the time the rows
    // arrive; deliver judges the rows by the state they were searched in.
    const Snapshot snapshot{generation_, shown && shown->isScanning(), shown != nullptr, key.isEmpty()};
    const ProjectFiles files = shown ? shown->files() : documentFiles();
    QPointer<QuickPanel> self(this);
    // Called from the job, so the rows are queued to the GUI thread and the panel is touched only
    // there. The receiver is qApp because the panel may be gone by then; self is tested when the
    // call arrives.
    const auto post = [self, snapshot](QList<QuickResult> rows) {
        QMetaObject::invokeMethod(
            qApp,
            [self, snapshot, rows = std::move(rows)]() mutable {
                if (self) self->deliver(std::move(rows), snapshot);
            },
            Qt::QueuedConnection);
    };
    searching_ = true;

    if (answer.mode == QuickMode::files) {
        FileNameSearch::Request request{QtText::text(key), files, std::nullopt, {}};
        if (!editor_->fileURL().isEmpty()) request.current = localPath(editor_->fileURL());
        if (shown)
            for (const QUrl& url : shown->recent()) request.recent.push_back(localPath(url));
        queue_.add([request = std::move(request), post](const std::function<bool()>& cancelled) {
            QList<QuickResult> rows = FileNameSearch::search(request, cancelled);
            // A cancelled search may return early with part of the rows, so nothing is posted.
            if (!cancelled()) post(std::move(rows));
        });
        searchingNotice_.start();
        return;
    }
    // Takes the text as typed, not the normalized key that file names are searched with.
    FolderTextSearch::Request request{answer.text, files, {}, 0};
    // Unsaved edits are searched instead of the file; a document without edits reads as its file does.
    if (const Document* document = editor_->document()) {
        for (const EditorWindow* each : document->controller().openEditors()) {
            const QUrl url = each->fileURL();
            if (url.isEmpty() || !each->isEdited() || !shown->contains(url)) continue;
            request.opened.emplace(localPath(url).native(), each->string());
        }
    }
    // Held back until delayedSearch_ fires. The next call of search clears it, so a query that is
    // soon typed over never reads the folder.
    delayed_ = [request = std::move(request), post](const std::function<bool()>& cancelled) {
        QList<QuickResult> rows = FolderTextSearch::search(request, cancelled);
        if (!cancelled()) post(std::move(rows));
    };
    delayedSearch_.start();
}

// Rows of an older query are dropped here: if "a" ran as generation 5 and "ab" as 6, late rows for
// 5 change nothing on screen.
void QuickPanel::deliver(QList<QuickResult> rows, const Snapshot& snapshot) {
    if (snapshot.generation != generation_) return;
    searchingNotice_.stop();
    if (!snapshot.hasFolder && snapshot.emptyQuery) rows.append(openFolderRow());
    // An empty answer from a folder still being scanned is not final. searching_ stays true, so
    // that Enter is remembered instead of lost, and the folder's next change searches again.
    searching_ = snapshot.scanning && rows.isEmpty();
    display(std::move(rows), Localization::text(snapshot.scanning ? "Indexing…" : "No results"));
    if (openWhenReady_ && !searching_) {
        openWhenReady_ = false;
        run(0);
    }
}

// Replaces rows, message and count together and lays the panel out for the new number of rows
// before selecting the first. The message is set even when there are rows, but shown only when
// there are none.
void QuickPanel::display(QList<QuickResult> rows, const QString& message) {
    const qsizetype size = rows.size();
    views_->list->results().setResults(std::move(rows));
    message_ = message;
    views_->empty->setText(message);
    views_->empty->setVisible(size == 0);
    views_->count->setText(size == FolderTextSearch::rowLimit ? QStringLiteral("200+") : QString::number(size));
    layoutNow();
    if (size > 0) views_->list->selectRow(0);
    // Said to the map directly, because the selected row can stay 0 while a different command has
    // taken that place, and then no change of row need be reported.
    if (mode_ == QuickMode::shortcuts && views_->keymap)
        views_->keymap->show(size > 0 ? results().first().keys : QString());
}

void QuickPanel::layoutNow() {
    // Kept from before the new layout, as both the old and the new place of the card need
    // repainting when it grows or shrinks.
    const QRect before = geometry_.card;
    geometry_ = PanelGeometry::compute(
        views_->measure(size(), mode_, showMap_, int(results().size()), views_->badge->isHidden()));
    views_->place(geometry_);
    // Only where the card and its shadow were or are now: the editor under the rest of the panel is unchanged.
    if (geometry_.card != before) update(PanelSurface::shadowed(before) | PanelSurface::shadowed(geometry_.card));
}

void QuickPanel::move(int delta) {
    const auto count = int(results().size());
    if (count == 0) return;
    const int row = selectedRow();
    // Wraps at both ends. The remainder of a negative number is negative in C++, so count is added
    // before the second one: with 5 rows, going up from row 0 gives (-1 + 5) % 5 = 4, and going
    // down from row 4 gives 0.
    views_->list->selectRow(((row + delta) % count + count) % count);
}

// In the shortcuts tab a click only selects, so that the keyboard map can show the keys, and a
// double click runs. Elsewhere the first click has already run the row, so the second is ignored.
void QuickPanel::clicked(int row, bool twice) {
    if (mode_ != QuickMode::shortcuts) {
        if (!twice) run(row);
        return;
    }
    if (twice) {
        run(row);
    } else {
        views_->list->selectRow(row);
    }
}

void QuickPanel::run(int row) {
    // The rows on screen may still be those of the previous query, so none is run now. deliver
    // runs the first row of the new answer instead, whichever row was asked for here.
    if (searching_) {
        openWhenReady_ = true;
        return;
    }
    if (row < 0 || row >= results().size() || !editor_) return;
    // A copy, because switchTo replaces the list's rows and dismiss sends the panel to its end
    // while the result is still needed.
    const QuickResult result = results()[row];
    if (!result.enabled) {
        Alerts::beep();
        return;
    }
    // A command that opens one of this panel's own tabs, such as Keyboard Shortcuts chosen in the
    // command palette, switches to that tab without closing the panel.
    if (const auto* menu = std::get_if<QuickResult::Menu>(&result.target);
        menu && hasTabs(mode_) && menu->command.item) {
        if (const std::optional<QuickMode> opened = panelOpened(*menu->command.item); opened && hasTabs(*opened)) {
            switchTo(*opened);
            return;
        }
    }
    // The editor is watched across dismiss, which calls out to other code; if the window goes away
    // meanwhile, nothing is performed.
    const QPointer<EditorWindow> editor = editor_;
    dismiss();
    if (editor) perform(result, *editor);
}

// Expects the panel to be dismissed already: the focused widget asked for below is then the one
// that dismiss restored. A file is opened by the document's controller, or by the application if
// the editor has no document.
void QuickPanel::perform(const QuickResult& row, EditorWindow& editor) {
    if (const auto* offset = std::get_if<QuickResult::Offset>(&row.target)) {
        editor.jump(offset->offset);
    } else if (const auto* file = std::get_if<QuickResult::File>(&row.target)) {
        if (Document* document = editor.document()) {
            document->controller().openFile(file->url, &editor, file->line);
        } else if (Application* application = Application::instance()) {
            application->openFile(file->url, file->line);
        }
    } else if (std::holds_alternative<QuickResult::OpenFolder>(row.target)) {
        if (Document* document = editor.document()) document->controller().panel(true, &editor);
    } else if (const auto* menu = std::get_if<QuickResult::Menu>(&row.target)) {
        QAction* item = menu->command.item;
        if (!item) return;
        CommandResults::remember(item->text());
        if (const std::optional<QuickMode> opened = panelOpened(*item)) {
            editor.showPanel(*opened);
        } else if (Application* application = Application::instance()) {
            QWidget* focus = editor.window()->firstResponder();
            // The chain starts at the focused widget, so that a command acts where the user was
            // working, or at the source text if nothing has the focus.
            application->chain().perform(item, focus ? focus : editor.text());
        }
    }
}

// The button works as a switch: pressed during a lookup, it ends it. The resolver gets the same
// catalog that lookedUp later indexes with its answer.
void QuickPanel::toggleKeyLookup() {
    if (mode_ != QuickMode::shortcuts) return;
    if (resolver_) {
        stopKeyLookup();
        return;
    }
    QPointer<QuickPanel> self(this);
    resolver_ = {new ShortcutResolver(catalog(), window(),
                                      [self](const ShortcutResolver::Answer& answer) {
                                          if (self) self->lookedUp(answer);
                                      }),
                 [](ShortcutResolver* resolver) { resolver->deleteLater(); }};
    views_->lookingUp = true;
    views_->listen->setText(Localization::text("Press keys…"));
    updateColors();
    // Comes after the new text is set, since the geometry is measured from what the button says.
    layoutNow();
}

// Does nothing when no lookup is running, so dismiss, switchTo, lookedUp and findKey can call it
// without asking first.
void QuickPanel::stopKeyLookup() {
    if (!resolver_) return;
    resolver_.reset();  // later: this may run inside the resolver's own event filter
    views_->lookingUp = false;
    views_->listen->setText(Localization::text("Try a shortcut"));
    updateColors();
    layoutNow();
}

// Escape ends the lookup and leaves query and rows as they were. A match is turned into a search
// for its chord, after the index is checked against the present catalog. Otherwise the field is
// emptied without a search, which would list every command in place of the message.
void QuickPanel::lookedUp(const ShortcutResolver::Answer& answer) {
    stopKeyLookup();
    views_->input->setFocus(Qt::OtherFocusReason);
    if (answer.escape) return;
    if (answer.matchIndex && *answer.matchIndex < catalog().size()) {
        findKey(MenuCommand::shortcut(catalog()[*answer.matchIndex].item));
        return;
    }
    setQuery({});
    display({}, Localization::text("No command uses these keys"));
}

// Serves both a finished key lookup and a key chosen on the keyboard map. The query is the chord
// in its displayed form, and it is left selected so that typing replaces it.
void QuickPanel::findKey(const QString& chord) {
    stopKeyLookup();
    const QString shown = KeyNames::render(chord);
    setQuery(shown);
    search(shown);
    views_->input->setFocus(Qt::OtherFocusReason);
    views_->input->selectAll();
}

// Brings the map's views in line with mode_ and showMap_ and can be repeated freely. The map is
// made at the first visit to the shortcuts tab, even while it is collapsed, and then kept. It does
// not lay out the panel; toggleMap does that itself.
void QuickPanel::configureMap() {
    const bool shortcuts = mode_ == QuickMode::shortcuts;
    if (views_->mapToggle) views_->mapToggle->setVisible(shortcuts);
    if (!shortcuts) {
        if (views_->mapHint) views_->mapHint->hide();
        if (views_->keymap) views_->keymap->hide();
        return;
    }
    views_->mapHint->setVisible(showMap_);
    if (!views_->keymap) {
        QPointer<QuickPanel> self(this);
        views_->makeKeymap(catalog())->select = [self](const QString& chord) {
            if (self) self->findKey(chord);
        };
    }
    views_->keymap->setVisible(showMap_);
    const QColor tint = PanelColors::secondaryLabel(isDarkAppearance(palette()));
    views_->mapToggle->setIcon(QIcon(PanelColors::symbol(
        QString::fromLatin1(showMap_ ? "chevron.down" : "chevron.right"), tint, 12, devicePixelRatioF())));
    views_->mapToggle->setAccessibleDescription(Localization::text(showMap_ ? "Expanded" : "Collapsed"));
}

void QuickPanel::toggleMap() {
    showMap_ = !showMap_;
    configureMap();
    layoutNow();
    // The list's height changes with the map, which could leave the selected row out of sight.
    // This must follow layoutNow, which gives the list its new size.
    if (const int row = selectedRow(); row >= 0) views_->list->scrollTo(views_->list->model()->index(row, 0));
    views_->input->setFocus(Qt::OtherFocusReason);
}

void QuickPanel::workspaceChanged() {
    // In the command palette only a "#" query depends on the folder; commands and shortcuts do not
    // change with its files.
    const bool folderQuery = mode_ == QuickMode::files || mode_ == QuickMode::contents ||
                             (mode_ == QuickMode::commands && views_->input->text().startsWith(u'#'));
    if (!folderQuery) return;
    // search forgets a remembered Enter, but here the query is the same, so it is put back. Enter
    // pressed while the folder is still scanned thus opens the first row once there is one.
    const bool remembered = openWhenReady_;
    search(views_->input->text());
    openWhenReady_ = remembered;
}

// Symbols are pixmaps with their colour drawn in, so they have to be made anew. iconSymbol_ is
// empty until the first search, as when begin calls this.
void QuickPanel::updateColors() {
    const bool dark = isDarkAppearance(palette());
    views_->updateColors(dark);
    if (!iconSymbol_.isEmpty())
        views_->icon->setPixmap(
            PanelColors::symbol(iconSymbol_, PanelColors::systemOrange().resolve(dark), 21, devicePixelRatioF()));
    if (hasTabs(mode_)) configureMap();
    update();
}

// Serves two filters: the one on the parent follows its size, and the one on the application, set
// only in the tabbed modes, catches Ctrl+Tab whichever widget has the focus.
bool QuickPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    // The application's filter sees the events of all windows, so those of other windows and of
    // objects that are not widgets pass through. The type is tested before the cast, which would
    // not be valid otherwise.
    if (!listening_ || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed before the shortcut map sees it; the key press that follows switches the tab.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isSwitchKey(*key)) return false;
        key->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) return switchTab(*static_cast<QKeyEvent*>(event));
    return false;
}

void QuickPanel::resizeEvent(QResizeEvent* event) {
    EditorPanel::resizeEvent(event);
    layoutNow();
}

void QuickPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black at an alpha of int(255 * 0.18) = 45. It goes under the shadow and the card's surface,
    // so the card itself is not dimmed.
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * dimming)));
    PanelSurface::paintShadow(painter, views_->card->geometry());
    PanelSurface::paintSurface(painter, views_->card->geometry(), isDarkAppearance(palette()));
}

void QuickPanel::mousePressEvent(QMouseEvent* event) {
    // Accepted even outside the card, so that the click that closes the panel does not go on to
    // the parent widget.
    event->accept();
    // The card's corners are the panel's to paint: a click there is still on the card.
    if (!views_->card->geometry().contains(event->position().toPoint())) dismiss();
}

void QuickPanel::changeEvent(QEvent* event) {
    EditorPanel::changeEvent(event);
    // A palette change can arrive while the base class is set up, before the views exist.
    if (event->type() == QEvent::PaletteChange && views_) updateColors();
}
