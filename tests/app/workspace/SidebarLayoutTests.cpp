/*
 * Checks how a sidebar's width moves between the splitter on screen and the workspace that the
 * windows of a folder share. A drag in the key window stores its width in the workspace, and other
 * windows take it from there when they are presented. The remaining cases check the limits of the
 * divider and the window's minimum size. Drags are real mouse events sent to the splitter's
 * handle.
 */
#include <QMouseEvent>
#include <QSplitter>

#include "WorkspaceFixture.h"

namespace {

class SidebarLayout : public WorkspaceFixture {
protected:
    // The cast is unchecked: it relies on the sidebar being a direct child of the splitter, and on
    // the editor having a folder, since sidebar() is null otherwise.
    static QSplitter& outer(EditorWindow* editor) { return *static_cast<QSplitter*>(sidebar(editor)->parentWidget()); }

    // Drags the sidebar's divider of `editor` by `dx` as a person does.
    static void drag(EditorWindow* editor, int dx) {
        // Handle 1 lies between the first and the second widget; handle 0 has nothing before it to
        // resize.
        QSplitterHandle* handle = outer(editor).handle(1);
        const QPoint inside(0, handle->height() / 2);
        const QPoint from = handle->mapToGlobal(inside);
        const QPoint to = from + QPoint(dx, 0);
        QMouseEvent press(QEvent::MouseButtonPress, inside, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        // A move has no button of its own but reports the left one as held, without which the
        // splitter's handle ignores it.
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        // The handle may have moved with the divider by now, so its local position is worked out
        // again from the same global point.
        QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
        settle();
    }
};

TEST_F(SidebarLayout, TheKeyWindowSetsTheWidthEveryWindowTakesWhenActivated) {
    write("a.md");
    EditorWindow* first = editorInFolder();
    EditorWindow* second = editorInFolder(first);
    activate(first);
    first->present();
    settle();
    EXPECT_EQ(sidebar(first)->width(), Workspace::defaultWidth);
    drag(first, 70);
    const int widened = sidebar(first)->width();
    EXPECT_NEAR(widened, 300, 2);
    EXPECT_EQ(Workspace::of(*first)->width(), widened);
    second->present();
    settle();
    EXPECT_EQ(sidebar(second)->width(), widened);
}

TEST_F(SidebarLayout, AWindowThatIsNotKeyLeavesTheWidthAlone) {
    EditorWindow* first = editorInFolder();
    EditorWindow* other = editorInFolder(first);
    // Given a tab group of its own, the second window is on screen beside the first without being
    // key, while both still share one workspace.
    first->window()->tabGroup()->remove(other->window());
    auto* apart = new TabGroupWindow(other->window()->tabbingIdentifier());
    apart->insert(other->window(), 0);
    apart->show();
    settle();
    activate(first);
    ASSERT_TRUE(first->isKey());
    ASSERT_FALSE(other->isKey());
    drag(other, 90);
    EXPECT_GT(sidebar(other)->width(), Workspace::defaultWidth);
    EXPECT_EQ(Workspace::of(*first)->width(), Workspace::defaultWidth);
}

TEST_F(SidebarLayout, TheDividerKeepsItsLimitsAndTheSidebarItsWidth) {
    EditorWindow* shown = editorInFolder();
    const int layoutWidth = outer(shown).width();
    drag(shown, -200);
    EXPECT_EQ(sidebar(shown)->width(), 160);
    drag(shown, 1000);
    // The smaller limit wins: a layout 800 wide stops the sidebar at 380, and from 900 on it stops
    // at 480.
    EXPECT_EQ(sidebar(shown)->width(), std::min(480, layoutWidth - 420));
    TabGroupWindow* group = shown->window()->tabGroup();
    group->resize(group->width() + 200, group->height());
    settle();
    // Compared with the layout width from before the resize, so a sidebar that grew along with the
    // window would fail here.
    EXPECT_EQ(sidebar(shown)->width(), std::min(480, layoutWidth - 420)) << "the editor takes the new width";
}

TEST_F(SidebarLayout, AShownSidebarLeavesTheEditorRoomAndAHiddenOneASmallerWindow) {
    EditorWindow* shown = editorInFolder();
    EXPECT_EQ(shown->window()->minimumSize(), QSize(692, 310));
    TabGroupWindow* group = shown->window()->tabGroup();
    group->resize(700, group->height());
    settle();
    // More than a window 700 wide can give, so the sidebar gets what is left after the editor's
    // 430 instead of the stored 400.
    Workspace::of(*shown)->setWidth(400);
    shown->showSidebar(true);
    EXPECT_EQ(sidebar(shown)->width(), outer(shown).width() - 430);
    Workspace::of(*shown)->setVisible(false);
    EXPECT_TRUE(sidebar(shown)->isHidden());
    EXPECT_EQ(shown->window()->minimumSize(), QSize(550, 310));
}

}  // namespace
