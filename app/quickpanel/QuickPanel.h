#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "quickpanel/DocumentResults.h"
#include "quickpanel/PanelFolder.h"
#include "quickpanel/PanelGeometry.h"
#include "quickpanel/QuickModes.h"
#include "quickpanel/QuickResult.h"
#include "quickpanel/SearchQueue.h"
#include "shell/ShortcutResolver.h"
#include "window/EditorPanel.h"

class ChordEditor;
class PanelTab;
class QAction;
class QKeyEvent;
struct PanelViews;

// The quick panel: one overlay over an editor window's content for every request of the keyboard — run a
// command, explore the shortcuts on a picture of the keyboard, open a file, go to a heading or a line, search the
// folder's text. It keeps the keyboard focus in its search field while it is open and gives it back when it
// closes. Commands, shortcuts, headings and lines are answered at once; file names and folder text are searched
// in the background, and an answer to a query that is no longer current is dropped.
class QuickPanel final : public EditorPanel {
    Q_OBJECT

public:
    QuickPanel(EditorWindow& editor, QuickMode mode);
    ~QuickPanel() override;

    // Makes the panel the editor windows' own.
    static void install();
    // How the panel finds the folder an editor window shows; by default the window's workspace.
    using Folders = std::function<PanelFolder*(const EditorWindow& editor)>;
    static void setFolders(Folders folders);

    QuickMode mode() const override { return mode_; }
    void switchTo(QuickMode mode) override;
    void begin() override;
    void dismiss() override;

    // Runs a search for `query` and shows its rows (at once, or when a background search answers).
    void search(const QString& query);
    // Carries out the row: an unavailable one only beeps; while a folder search runs, the first row of its answer
    // runs when it comes.
    void run(int row);
    // Moves the selection by `delta` rows, wrapping around at both ends.
    void move(int delta);
    void chooseTab(const PanelTab* tab);
    // Ctrl+Tab (with or without Shift) in a tabbed panel switches the tab; true when it did.
    bool switchTab(const QKeyEvent& event);
    // "Try a shortcut": the next key chord pressed is looked up instead of run.
    void toggleKeyLookup();
    void stopKeyLookup();
    bool isLookingUp() const { return resolver_ != nullptr; }
    // The selected command's shortcut (in either tab): F2 gives it the next chord pressed, Shift+F2 its chord of
    // the command table back, Ctrl+Shift+F2 every command's.
    void changeChord();
    void resetChord();
    void resetAllChords();
    bool isChangingChord() const;
    // Lists the commands bound to `chord` (symbol form), written in the search field as this platform names it.
    void findKey(const QString& chord);
    void toggleMap();
    // The folder's files changed: a folder search runs again.
    void workspaceChanged();

    const QList<QuickResult>& results() const;
    int selectedRow() const;
    // The empty-state message; shown only when there is no row.
    const QString& message() const { return message_; }
    QString countText() const;
    bool isSearching() const { return searching_; }
    const PanelViews& views() const { return *views_; }
    const PanelGeometry& geometry() const { return geometry_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Saved {
        QString query;
        int row = 0;
    };
    // What a background search was started with; its answer is shown only while `generation` is current.
    struct Snapshot {
        quint64 generation = 0;
        bool scanning = false;
        bool hasFolder = false;
        bool emptyQuery = true;
    };

    // The tab switch key, when it may switch now.
    bool isSwitchKey(const QKeyEvent& event) const;
    void decorate(const QuickModes::Answer& answer);
    void display(QList<QuickResult> rows, const QString& message);
    void layoutNow();
    void updateColors();
    void updatePrompt();
    void configureMap();
    void startBackgroundSearch(const QuickModes::Answer& answer, const QString& normalized);
    void deliver(QList<QuickResult> rows, const Snapshot& snapshot);
    void lookedUp(const ShortcutResolver::Answer& answer);
    QAction* selectedCommand() const;
    bool chordKey(const QKeyEvent& event);
    void chordsChanged();
    void chordEnded();
    void perform(const QuickResult& row, EditorWindow& editor);
    void setQuery(const QString& text);
    void clicked(int row, bool twice);
    PanelFolder* folder() const;
    ProjectFiles documentFiles() const;
    std::optional<QString> unavailable(const QAction& item) const;
    const QList<MenuCommand>& catalog() const;

    QPointer<EditorWindow> editor_;
    QuickMode mode_;
    std::unique_ptr<PanelViews> views_;
    QPointer<QWidget> previous_;
    std::map<QuickMode, Saved> saved_;
    quint64 generation_ = 0;
    std::optional<DocumentResults::Headings> headings_;
    bool searching_ = false;
    bool openWhenReady_ = false;
    bool listening_ = false;
    bool dismissed_ = false;
    bool showMap_ = true;
    std::unique_ptr<ShortcutResolver, void (*)(ShortcutResolver*)> resolver_{nullptr, nullptr};
    ChordEditor* chordEditor_ = nullptr;
    SearchQueue queue_;
    QTimer delayedSearch_;
    SearchQueue::Search delayed_;
    QTimer searchingNotice_;
    QPointer<PanelFolder> watchedFolder_;
    QString iconSymbol_;
    QString message_;
    PanelGeometry geometry_;
};
