#pragma once

#include <EditorCore/Editing.h>

#include <memory>

#include "shell/FindAction.h"
#include "source/MultiCursorView.h"

class FindBar;
class Highlighter;
class LineNumbers;
class SpellChecking;

// The Markdown source editor of a window: monospaced text of adjustable size, syntax colours over the
// visible lines, Markdown-aware Tab, Shift-Tab and Return, a line number ruler, a find bar and optional
// spell checking. The features live in small objects attached to it.
class SourceView : public MultiCursorView {
    Q_OBJECT

public:
    static constexpr double defaultPointSize = 15;
    static constexpr int horizontalInset = 20;
    static constexpr int verticalInset = 25;

    explicit SourceView(QWidget* parent = nullptr);
    ~SourceView() override;

    double pointSize() const { return pointSize_; }
    // Sets the size and applies it (`updateFont`).
    void setPointSize(double pointSize);
    void updateFont();
    // The source font at a size in points (logical pixels).
    QFont sourceFont(double pointSize) const;

    // Recolours the visible lines (and re-checks their spelling when that is on).
    void highlight();

    void insertTab();
    void insertBacktab();
    void insertNewline();
    // Runs a line action over every editing range as one change.
    void changeLines(EditorCore::LineAction action);

    LineNumbers& lineNumbers() const { return *lineNumbers_; }
    void setLineNumbersVisible(bool visible);
    bool lineNumbersVisible() const;

    // Made on first use: most windows never search, and it is costly to build.
    FindBar& findBar();
    // A find action by its code, a FindBar::Action as the menus send it.
    void findText(FindAction action);

    void setSpellChecking(bool enabled);
    bool spellChecking() const;

    void setSoftWrap(bool wrap);
    bool softWrap() const;

Q_SIGNALS:
    // The context menu is about to show: its owner puts the Edit menu's commands in it; spelling suggestions for
    // the word under the pointer go above them.
    void contextMenuRequested(QMenu* menu);

protected:
    bool handleKey(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void configure();
    void applyColors();
    void layoutChrome();
    EditorCore::Text documentNewline() const;

    double pointSize_ = defaultPointSize;
    std::unique_ptr<Highlighter> highlighter_;
    std::unique_ptr<SpellChecking> spelling_;
    LineNumbers* lineNumbers_;
    FindBar* findBar_ = nullptr;
};
