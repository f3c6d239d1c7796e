#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <array>
#include <memory>
#include <optional>

#include "shell/Mode.h"
#include "window/HeaderButtons.h"

class DocumentWindow;
class EditorRoot;
class NoticeBar;
class QAbstractButton;
class QButtonGroup;
class QMenu;
class QSplitter;
class QWidget;
class SourceView;

// The views of an editor window and their arrangement. The header row (buttons and the mode control) shows at the
// right of the tab row while the window is the current tab. Below it the root view holds the outer split (a folder
// sidebar, when one is attached, and the editor column); the editor column holds the notice bar, hidden until the
// document has something to tell, above the inner split, which holds the source and the reader pane that hosts the
// preview. The widgets stay private: the window asks for what it needs.
class EditorLayout final : public QObject {
    Q_OBJECT

public:
    using Button = HeaderButtons::Button;

    EditorLayout(DocumentWindow& window, SourceView& source);
    ~EditorLayout() override;

    QWidget* header() const { return header_; }
    // The content of the window below the header row: the quick panel lies over it.
    EditorRoot* root() const { return root_; }
    QWidget* reader() const { return reader_; }
    // The bar above the text, across the source and the reader.
    NoticeBar& notice() const { return *notice_; }
    QWidget* sidebar() const { return sidebar_; }
    QAbstractButton* button(Button button) const;
    QAbstractButton* segment(Mode mode) const;

    // Shows the panes of `mode` and selects its segment; in split mode the divider goes to the middle (once the
    // window has a width to halve).
    void show(Mode mode);
    bool isDividerShown() const;
    // The views that only hold other views: the keyboard focus is lost when it rests on one of them.
    bool isContainer(const QWidget* widget) const;
    // Pops `menu` up under the header button, or near the window's top right edge when the header is hidden. The
    // menu is deleted once closed.
    void popUp(std::unique_ptr<QMenu> menu, Button under) const;

    // Puts `sidebar` before the inner split in place of the one there (which its owner deletes); none takes it out.
    // The sidebar keeps its width while the window resizes.
    void setSidebar(QWidget* sidebar);
    // Shows or hides the sidebar. Shown, its divider goes to `width`, but leaves the editor area 430 (a sidebar of
    // at least 170); in split mode the editor and the reader then share the rest evenly.
    void showSidebar(bool visible, int width);
    // Puts the sidebar's divider at `width` within the divider limits.
    void placeSidebarDivider(int width);

    // Divider limits: `x` is the proposed position, `width` the split view's width. The sidebar is 160 to 480 wide
    // and leaves the editor 420; each pane of the inner split keeps 200.
    static int constrainSidebar(int x, int width);
    static int constrainPanes(int x, int width);

Q_SIGNALS:
    void modeChosen(int raw);
    void buttonClicked(HeaderButtons::Button button);
    void filesDropped(const QList<QUrl>& urls);
    // The person moved the sidebar's divider; `width` is the sidebar's new width.
    void sidebarMoved(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void placeSidebar(int width);

    DocumentWindow& window_;
    SourceView& source_;
    EditorRoot* root_;
    QSplitter* outer_;
    QWidget* column_;
    NoticeBar* notice_;
    QSplitter* split_;
    QPointer<QWidget> sidebar_;  // its folder owns it
    QWidget* reader_;
    QWidget* header_;
    QButtonGroup* modes_;
    std::array<QAbstractButton*, 5> buttons_{};
    Mode mode_ = Mode::source;
    bool centreDivider_ = false;
    // The sidebar width to place once the window has a width of its own.
    std::optional<int> pendingSidebar_;
};
