#pragma once

#include "shell/Block.h"
#include "shell/EditorAction.h"
#include "shell/Responder.h"
#include "source/TextReplacer.h"
#include "window/EditorPreview.h"
#include "window/Mode.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class DocumentWindow;
class EditorRoot;
class LineFlash;
class Document;
class DocumentController;
class QAbstractButton;
class QButtonGroup;
class QKeyEvent;
class QMenu;
class QSplitter;
class QWidget;
class SourceView;

// The controller of one document's window: builds the window and its views, holds the display mode,
// owns the preview while one is needed and keeps the views in step with the text.
class EditorWindow : public QObject, public Responder, public TextReplacer {
    Q_OBJECT

public:
    static constexpr qint64 largeDocumentBytes = 1'000'000;
    static constexpr int minimumPointSize = 11;
    static constexpr int maximumPointSize = 30;
    static constexpr int normalPointSize = 15;

    // Makes the preview of a window; the rendered page unless replaced (tests use a page-less one).
    using PreviewFactory = std::function<std::unique_ptr<EditorPreview>(EditorWindow&)>;
    static void setPreviewFactory(PreviewFactory factory);

    explicit EditorWindow(const QString& text);
    ~EditorWindow() override;

    // The views, made once in the constructor.
    SourceView* const text;
    EditorRoot* const rootView;
    QSplitter* const layout;
    QSplitter* const split;
    QWidget* const reader;
    QWidget* const header;
    QButtonGroup* const buttons;
    QAbstractButton* const add;
    QAbstractButton* const folder;
    QAbstractButton* const commands;
    QAbstractButton* const shortcuts;
    QAbstractButton* const contents;

    DocumentWindow* window() const;
    // The document that owns this window; none for a window made without one.
    Document* document() const { return document_; }
    void setDocument(Document* document);
    // Asks to save the edited document, then closes it with its window; false when the user keeps it.
    bool close();
    // Opens files and folders as if chosen from this window (drops, links in the page, new files).
    void open(const QList<QUrl>& urls);
    void openFile(const QString& path);
    QUrl fileURL() const;
    bool isPristine() const;

    Mode mode() const { return mode_; }
    qint64 revision() const { return revision_; }
    EditorPreview* preview() const { return preview_.get(); }
    bool isSuspended() const { return suspended_; }
    bool isClosing() const { return closing_; }
    double lastVisit() const { return lastVisit_; }
    int pointSize() const;
    bool needsPrint = false;
    bool needsHTML = false;

    // The text: the whole string, replacing it (caret at the start, scrolled to the top), and its state.
    // A text of megabytes reaches the view once the window is on screen; loadPendingText() hurries it.
    QString string() const;
    void load(const QString& string);
    void loadPendingText();
    bool isEdited() const;
    void markSaved();
    void forgetUndo();
    void documentRenamed();

    void setMode(Mode mode, bool remember);
    void switchMode(int raw);
    void preparePreview();
    void scheduleHighlight();
    void visited();
    void scrolled();
    void zoom(int size);
    void fontLarger() { zoom(pointSize() + 1); }
    void fontSmaller() { zoom(pointSize() - 1); }
    void fontNormal() { zoom(normalPointSize); }
    void findText(int action);
    void printPreview();
    void newWindowForTab();
    // Selects its tab, brings its window to the front, gives the document the focus and records the visit.
    void present();
    void windowWillClose();

    // The mode new windows start in for a text of `utf8Bytes` bytes, given the stored preference.
    static Mode startingMode(std::optional<Mode> preference, qint64 utf8Bytes);
    static std::optional<Mode> storedMode();

    // Divider limits: `x` is the proposed position, `width` the split view's width.
    static int constrainSidebar(int x, int width);
    static int constrainPanes(int x, int width);

    // Key routing in front of key-down dispatch, run by the window.
    void prepareForKeyDown(const QKeyEvent& event);
    bool needsDocumentFocus() const;
    void restoreDocumentFocus(bool opening);

    // The extra commands (EditorWindowActions.cpp).
    // Why an extra command cannot run now (shown by the palette beside the disabled row), or none.
    std::optional<QString> unavailableReason(const EditorAction& action) const;
    void performAction(const EditorAction& action);
    // Shows or hides the folder sidebar; without a folder it offers to open one.
    void toggleSidebar();
    // To the next or previous heading, or unchecked task, wrapping around; the alert sounds when there is none.
    void navigate(bool headings, bool forward);
    void changeLines(EditorCore::LineAction action);
    // Types the current date in `format` (a QDateTime pattern) with Western digits, whatever the locale.
    void insertDate(const QString& format);
    // Converts the text of every editing range (the word around an empty selection first), as one undo step;
    // a conversion that changes nothing records none.
    void convert(Conversion conversion);
    static QString transform(const QString& string, Conversion conversion);
    // selectLine, selectWord, selectParagraph, nextMatch, allMatches, clearCursors, splitCursors.
    void selectText(EditorAction::Kind kind);
    void showStatistics();
    // Turns every selection into a link to the http, https or mailto URL on the clipboard.
    void pasteLink();
    // Asks for a name in `folder` (none: wherever the panel starts) and creates an empty Markdown file, which
    // then opens, or a folder.
    void newInFolder(const QString& folder, bool directory);

    // Blocks, outline, jumps and inline wrappings (EditorWindowCommands.cpp).
    static const QList<Block>& blocks() { return Block::all(); }
    // The pop-up menus, made anew for every use: one item per block, and one per heading.
    std::unique_ptr<QMenu> blockMenu();
    std::unique_ptr<QMenu> outlineMenu();
    void insertBlock();
    void outline();
    // Inserts block `index` of `blocks()` in place of the selection and shows it rendered beside its source.
    void insertTemplate(int index);
    void goTo(qint64 offset);
    // Puts the caret at the UTF-16 `offset`, scrolled into view, with the focus on the text, and flashes its line.
    void jump(qint64 offset);
    // Puts the caret on the 0-based source `line`, inside the block when it opens a code or math block.
    void edit(qint64 line);
    // The one programmatic change of the text: exactly one undo step.
    bool replace(EditorCore::TextRange range, const QString& string, EditorCore::TextRange selection) override;
    // Bold, Italic, Inline Code, Link (tags 0–3) around every editing range, or off again.
    void wrap(int tag);
    const LineFlash& lineFlash() const { return *flash_; }

    bool respondsTo(const QString& action) const override;
    bool validate(QAction* item, QString* reason) override;
    void perform(QAction* item) override;
    Responder* nextResponder() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void editedChanged(bool edited);
    void highlighted();  // the debounced highlight pass ran

private:
    void buildHeader();
    void runMenuItem(const QString& action, std::optional<EditorAction::Kind> extra = std::nullopt);
    void storageEdited(qint64 location);
    void highlight();
    void syncPreview();
    void updateDividers();
    void closePreview();
    void setCaret(qint64 offset);
    bool hasSheet() const;
    // Makes the source visible (reading becomes split, not remembered) and gives it the focus.
    void focusSource();
    void wrapSelections(const QString& left, const QString& right);
    // Types `string` at every caret, its line feeds turned into the document's newline.
    void insertLines(const QString& string);
    void showMenu(std::unique_ptr<QMenu> menu, QAbstractButton* under);

    QPointer<DocumentWindow> window_;
    Document* document_ = nullptr;
    QTimer highlightWork_;
    QTimer scrollWork_;
    Mode mode_ = Mode::source;
    qint64 revision_ = 0;
    std::unique_ptr<EditorPreview> preview_;
    bool closing_ = false;
    double lastVisit_ = 0;
    bool suspended_ = false;
    bool centreDivider_ = false;
    std::optional<QString> pendingText_;
    LineFlash* flash_;
};
