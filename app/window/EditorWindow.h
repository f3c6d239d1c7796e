#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include "document/DocumentView.h"
#include "shell/EditorMenuTarget.h"
#include "shell/Responder.h"
#include "shell/TextMenuTarget.h"
#include "source/TextReplacer.h"
#include "window/EditorEditing.h"
#include "window/EditorPanel.h"
#include "window/HeaderButtons.h"
#include "window/PreviewLifecycle.h"
#include "window/ScrollSync.h"

class Document;
class DocumentFocus;
class DocumentWindow;
class EditorActions;
class EditorFolder;
class EditorLayout;
class LineFlash;
class MarkdownDocument;
class PreviewController;
class QKeyEvent;
class QMenu;
class SourceView;
class TextCommands;
class WindowPreviewHost;

// The controller of one document's window: it builds the window and its views, holds the display mode, owns the
// preview while one is needed and keeps the views in step with the text. Its parts: the layout of the views
// (EditorLayout), the preview's lifecycle (PreviewLifecycle), the focus rules (DocumentFocus), the text commands
// (TextCommands, through the window's EditorEditing) and the extra commands (EditorActions).
class EditorWindow final : public QObject,
                           public DocumentView,
                           public Responder,
                           public EditorMenuTarget,
                           public TextMenuTarget,
                           public EditorEditing,
                           public TextReplacer {
    Q_OBJECT

public:
    static constexpr qint64 largeDocumentBytes = 1'000'000;
    static constexpr int minimumPointSize = 11;
    static constexpr int maximumPointSize = 30;
    static constexpr int normalPointSize = 15;
    // The quiet times after which a burst of edits is highlighted, and a burst of scrolls sent to the preview.
    static constexpr std::chrono::milliseconds highlightDelay{32};
    static constexpr std::chrono::milliseconds scrollSyncDelay{25};

    explicit EditorWindow(const QString& text);
    ~EditorWindow() override;

    DocumentWindow* window() const;
    SourceView* text() const { return text_; }
    EditorLayout& layout() const { return *layout_; }
    TextCommands& commands() const { return *commands_; }
    DocumentFocus& focus() const { return *focus_; }

    // The window showing `document`, if any.
    static EditorWindow* find(const MarkdownDocument& document);
    // The window of `document`, made for it (with the text it holds) when it has none.
    static EditorWindow& of(MarkdownDocument& document);
    // `editor` shows `document` from now on, which owns it.
    static EditorWindow& attach(MarkdownDocument& document, std::unique_ptr<EditorWindow> editor);

    // The document that owns this window; none for a window made without one.
    Document* document() const;
    QUrl fileURL() const;
    // A window the user never touched: untitled, unedited, empty, nothing to undo. A file opened from it replaces it.
    bool isPristine() const;
    // Opens files and folders as if chosen from this window (drops, links in the page, new files).
    void open(const QList<QUrl>& urls);
    void openFile(const QString& path);

    // The text: replacing it (caret at the start, scrolled to the top), and its state. A text of megabytes reaches
    // the view once it is loaded on a thread of its own; loadPendingText(), and everything that reads the text, waits
    // for it.
    void load(QString string) override;
    void loadPendingText();
    // A new version of the whole text, as one undo step that replaces only what differs: the carets, the selections
    // (as far as they still fit) and the scroll position stay.
    void replaceAll(const QString& string) override;
    bool isEdited() const override;
    void markSaved() override;
    void forgetUndo() override;
    void copyUtf8(QByteArray& into) const override;
    qint64 caret() const override { return selection().location; }
    QWidget* dialogParent() const override;
    QString workspaceRoot() const override;
    qint64 revision() const override { return revision_; }

    Mode mode() const override { return mode_; }
    void setMode(Mode mode, bool remember);
    void switchMode(int raw) override;
    // The mode new windows start in for a text of `utf8Bytes` bytes, given the stored preference.
    static Mode startingMode(std::optional<Mode> preference, qint64 utf8Bytes);
    static std::optional<Mode> storedMode();

    PreviewController* preview() const { return previews_.preview(); }
    const PreviewLifecycle& previews() const { return previews_; }
    // Makes the preview when one is needed and asks it to render.
    void preparePreview();
    void scheduleHighlight();
    // The source scrolled: ruler, highlight and, in split mode, the preview's place follow.
    void scrolled();
    // The reader scrolled the page: in split mode the source follows; reading mode keeps the place for the source
    // to show once it is shown again.
    void previewScrolled(const SourcePlace& place);
    // Selects its tab, brings its window to the front, gives the document the focus and records the visit.
    void present() override;
    // The current tab of the active window.
    bool isKey() const;
    // The window became key (its tab group became active, or it became the current tab of the active group): the
    // document takes the focus it lost, the visit counts, and the folder's sidebar catches up.
    void becameKey();

    // The folder (workspace) this window belongs to, if any.
    EditorFolder* folder() const { return folder_.get(); }
    // Binds the window to a folder, or unbinds it with none: the old folder's sidebar leaves, the new one takes the
    // left of the window, the window groups its tabs by the folder and names it after the document.
    void setFolder(std::unique_ptr<EditorFolder> folder);
    // Lays the window out for a shown or hidden sidebar.
    void showSidebar(bool visible);
    // Asks for a name in `folder` (empty: where the panel starts) and creates an empty Markdown file, which opens,
    // or a folder; the window's folder is rescanned after.
    void newInFolder(const QString& folder, bool directory);
    // The tab was presented or its window became active: revives a suspended preview, suspends old tabs' ones.
    void visited();
    void windowWillClose() override;

    int pointSize() const;
    void zoom(int size);
    void fontLarger() override { zoom(pointSize() + 1); }
    void fontSmaller() override { zoom(pointSize() - 1); }
    void fontNormal() override { zoom(normalPointSize); }
    void findText(FindAction action) override;
    void printPreview() override;
    void copyHTML();
    void newWindowForTab() override;
    // The header's pop-up menus, made anew for every use: the blocks, and the headings of the text (handed to
    // `shown` once the headings are known and the menu is filled, unless the text changes first).
    std::unique_ptr<QMenu> blockMenu();
    void outlineMenu(std::function<void(std::unique_ptr<QMenu> menu)> shown);
    void insertBlock() override;
    void outline() override;
    // Inserts block `index` of the block table and shows it rendered beside its source.
    void insertTemplate(int index);
    // Reading mode stays on a heading chosen from the outline: the page scrolls to it.
    void goTo(qint64 offset);
    // Puts the caret on the 0-based source `line`, inside the block when it opens a code or math block.
    void edit(qint64 line);
    void wrap(int tag) override;
    bool close() override;

    // The open quick panel, if any.
    EditorPanel* quickPanel() const { return panel_; }
    // Opens the quick panel in `mode`; an open panel of the other tabbed mode switches its tab instead.
    void showPanel(QuickMode mode) override;
    void findProject() override;
    void dismissPanel();
    // Called by a panel as it closes.
    void panelClosed(const EditorPanel* panel);
    const LineFlash& lineFlash() const { return *flash_; }

    std::optional<QString> unavailableReason(const EditorAction& action) const override;
    std::optional<bool> isOn(const EditorAction& action) const override;
    void performExtra(const ExtraCommand& row) override;
    bool canPerform(StandardEdit edit, QWidget* focus) const override;
    void perform(StandardEdit edit, QWidget* focus) override;

    QString string() const override;
    TextSnapshot snapshot() const override;
    // The units of `range`, and the length, of the text (the one waiting to be loaded too).
    QString textIn(EditorCore::TextRange range) const;
    qint64 textLength() const override;
    qint64 lineStart(qint64 offset) const override;
    std::vector<EditorCore::TextRange> editingRanges() const override;
    EditorCore::TextRange selection() const override;
    void select(const std::vector<EditorCore::TextRange>& ranges, EditorCore::TextRange reveal) override;
    void focusSource() override;
    void apply(const std::vector<EditorCore::TextEdit>& edits) override;
    // The one programmatic change of the text: exactly one undo step.
    bool replace(EditorCore::TextRange range, const QString& string, EditorCore::TextRange selection) override;
    void type(const QString& string) override;
    void jump(qint64 offset) override;
    // Jumps to the start of the 1-based `line`, or to the end of the text when there is no such line.
    void jumpToLine(qint64 line);

    Responder* nextResponder() const override;

Q_SIGNALS:
    void highlighted();    // the debounced highlight pass ran
    void folderChanged();  // the window joined or left a folder

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowPreviewHost;

    // Follows `document`: its edits, name, notice and missing file.
    void setDocument(MarkdownDocument* document);
    void showNotice();
    void documentRenamed();
    void runHeaderButton(HeaderButtons::Button button);
    // The source's context menu holds the Edit menu's own commands, with their keys.
    void fillContextMenu(QMenu* menu);
    void storageEdited(qint64 location, qint64 removed, qint64 added);
    void textLoaded();
    // A new text in the view: caret at the start, scrolled to the top, editable, highlighted soon.
    void showLoadedText();
    // Pastes, drops and every insertion take the document's newline: the terminator of its first line.
    void followNewline();
    // A text that grows past the large size, by pastes or typing as much as by opening, gets what a large one
    // gets: no soft wrap, which lays out every line. Shrinking back to half the size gives the wrap back, unless
    // it was off before.
    void followSize();
    void becomeLarge(bool large);
    void highlight();
    void syncPreview();
    void setCaret(qint64 offset);
    // In the page: whether the preview's view holds `focus`.
    bool isInReader(const QWidget* focus) const;

    SourceView* text_;
    DocumentWindow* window_;
    EditorLayout* layout_;
    std::unique_ptr<WindowPreviewHost> previewHost_;
    PreviewLifecycle previews_;
    std::unique_ptr<TextCommands> commands_;
    std::unique_ptr<EditorActions> actions_;
    std::unique_ptr<DocumentFocus> focus_;
    std::unique_ptr<EditorFolder> folder_;
    LineFlash* flash_;
    MarkdownDocument* document_ = nullptr;
    QPointer<EditorPanel> panel_;
    QTimer highlightWork_;
    QTimer scrollWork_;
    ScrollSync scrollSync_;
    std::optional<SourcePlace> readingPlace_;
    Mode mode_ = Mode::source;
    qint64 revision_ = 0;
    bool closing_ = false;
    bool large_ = false;
    bool wrapWhenSmall_ = true;
    double lastVisit_ = 0;
    // Where jumpToLine() puts the caret once the text being loaded is shown.
    std::optional<qint64> pendingLine_;
    bool fileMissing_ = false;
};
