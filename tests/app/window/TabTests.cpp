// Tab groups: placement, the tab bar, titles, closing, and previews released in large groups.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QTabBar>
#include <QTimer>

#include "WindowFixture.h"
#include "shell/DocumentMenuTarget.h"
#include "shell/ExtraCommand.h"

namespace {
// Adds to the fixture a way to reach the tab bar that the windows of a group share.
class Tabs : public WindowFixture {
protected:
    // The bar is looked up from the group window and not from the editor, so every editor of one
    // group gives the same bar. The result is null if the group has no QTabBar among its children.
    static QTabBar* tabBar(EditorWindow* editor) { return editor->window()->tabGroup()->findChild<QTabBar*>(); }
};

TEST_F(Tabs, WindowsOfOneIdentifierShareATopLevelWindow) {
    EditorWindow* first = editor(QStringLiteral("one"));
    TabGroupWindow* group = first->window()->tabGroup();
    EXPECT_FALSE(tabBar(first)->isVisible());
    EXPECT_EQ(group->size().width(), 1080);
    EXPECT_EQ(first->window()->minimumSize(), QSize(550, 300));

    // No `from` window is given here, so the second window joins the group without the fixture's
    // call to addTabbedWindow.
    EditorWindow* second = editor(QStringLiteral("two"));
    EXPECT_EQ(second->window()->tabGroup(), group);
    EXPECT_EQ(group->indexOf(second->window()), 1);
    EXPECT_TRUE(tabBar(first)->isVisible());
    EXPECT_EQ(group->current(), second->window());

    // Selection wraps at both ends: next from index 1 of two tabs gives index 0, and previous from
    // index 0 gives index 1 again.
    group->selectNext();
    EXPECT_EQ(group->current(), first->window());
    group->selectPrevious();
    EXPECT_EQ(group->current(), second->window());

    second->close();
    // Pending events and deferred deletes run here, so the count below is read after the closing
    // is done.
    settle();
    EXPECT_EQ(group->count(), 1);
    EXPECT_FALSE(tabBar(first)->isVisible());
}

TEST_F(Tabs, TheTitleNamesTheCurrentDocumentAndTheApplication) {
    EditorWindow* first = editor();
    TabGroupWindow* group = first->window()->tabGroup();
    // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it as it was set,
    // whether or not the window is modified; the tab's text has no such placeholder and carries a
    // plain asterisk instead.
    EXPECT_EQ(group->windowTitle(), QStringLiteral("Untitled[*] — Quillory"));
    first->text()->insert(QStringLiteral("x"));
    EXPECT_TRUE(group->isWindowModified());
    EXPECT_EQ(tabBar(first)->tabText(0), QStringLiteral("Untitled*"));

    EditorWindow* second = editor();
    EXPECT_EQ(group->windowTitle(), QStringLiteral("Untitled 2[*] — Quillory"));
    // The modified flag of the group window follows the current tab: the untouched second document
    // clears it, and selecting the first one sets it again.
    EXPECT_FALSE(group->isWindowModified());
    group->select(first->window());
    EXPECT_TRUE(group->isWindowModified());
    (void)second;
}

TEST_F(Tabs, ClosingATabClosesItsDocumentAndClosingTheWindowClosesAll) {
    EditorWindow* first = editor();
    editor();
    first->text()->insert(QStringLiteral("unsaved"));
    TabGroupWindow* group = first->window()->tabGroup();
    // Only the first document has changes, so only it can ask. Cancelling there makes close()
    // return false and keeps that document, but the second one, closed before the question, does
    // not come back.
    Alerts::capture({}, [](const QString&) { return Alerts::SaveChoice::cancel; });
    EXPECT_FALSE(group->close());
    EXPECT_EQ(MarkdownDocumentController::shared().documents().size(), 1u);  // the current, untouched tab closed first
    EXPECT_EQ(group->count(), 1);
    Alerts::capture({}, [](const QString&) { return Alerts::SaveChoice::discard; });
    EXPECT_TRUE(group->close());
    settle();
    EXPECT_TRUE(MarkdownDocumentController::shared().documents().empty());
}

TEST_F(Tabs, NewWindowForTabAddsAnUntitledTabAfterThisOne) {
    EditorWindow* first = editor();
    editor();
    // The first of the two tabs is made current so that "after this one" differs from "at the
    // end": the new tab has to land at index 1, not 2.
    first->window()->tabGroup()->select(first->window());
    first->newWindowForTab();
    TabGroupWindow* group = first->window()->tabGroup();
    ASSERT_EQ(group->count(), 3);
    // Two untitled documents are open already, so the new one gets number 3 although it stands
    // second in the bar.
    EXPECT_EQ(group->page(1)->controller()->document()->displayName(), QStringLiteral("Untitled 3"));
    EXPECT_EQ(group->current(), group->page(1));
}

TEST_F(Tabs, LargeGroupsKeepPreviewsOfTheTwoLastVisitedSplitTabs) {
    std::vector<EditorWindow*> tabs;
    // Each tab is added after the last one made, so positions in `tabs` match the order in which
    // the tabs were shown and visited.
    for (int index = 0; index < 5; ++index)
        tabs.push_back(editor(QStringLiteral("tab %1").arg(index), tabs.empty() ? nullptr : tabs.back()));
    settle();
    // One character for each tab in order, P where a preview exists, so a single comparison covers
    // the whole group.
    const auto previews = [&] {
        std::string shown;
        for (EditorWindow* tab : tabs) shown += tab->preview() ? 'P' : '-';
        return shown;
    };
    // Each new tab was visited in turn: the visit to the fifth released the first two.
    EXPECT_EQ(previews(), "--PPP");
    EXPECT_TRUE(tabs[0]->previews().isSuspended());

    // The visit brings back the first tab's preview. The current tab and the two visited before it
    // are now 0, 4 and 3, so tab 2, visited longest ago of those with a preview, loses its own.
    tabs[0]->visited();
    settle();
    EXPECT_EQ(previews(), "P--PP");
    EXPECT_FALSE(tabs[0]->previews().isSuspended());
}

TEST_F(Tabs, ClosingTheLastTabEndsTheApplication) {
    EditorWindow* only = editor(QStringLiteral("text"));
    bool timedOut = false;
    // The close waits in the event queue until exec() runs. Closing before exec() would ask a loop
    // to end that has not started.
    QTimer::singleShot(0, only, [only] { only->close(); });
    QTimer::singleShot(patience, qApp, [&timedOut] {
        timedOut = true;
        QApplication::quit();
    });
    QApplication::exec();
    EXPECT_FALSE(timedOut) << "the event loop went on with no window";
}

TEST_F(Tabs, ReadingTabsAndPendingPrintsKeepTheirPreviews) {
    std::vector<EditorWindow*> tabs;
    for (int index = 0; index < 4; ++index) {
        tabs.push_back(editor(QStringLiteral("tab %1").arg(index), tabs.empty() ? nullptr : tabs.back()));
        // The mode and the print request are set before further tabs arrive, so both are in force
        // by the time later visits could release these previews.
        if (index == 0) tabs[0]->setMode(Mode::reading, false);
        if (index == 1) tabs[1]->printPreview();
        settle();
    }
    // If the rule for five tabs alone applied to these four, the last visit, to tab 3, would leave
    // previews in 1, 2 and 3. Tab 0 keeps its own because it is in reading mode.
    for (EditorWindow* tab : tabs) tab->visited();
    for (EditorWindow* tab : tabs) EXPECT_NE(tab->preview(), nullptr);
}

TEST_F(Tabs, ThreeTabsNeverSuspend) {
    std::vector<EditorWindow*> tabs;
    for (int index = 0; index < 3; ++index)
        tabs.push_back(editor(QStringLiteral("tab %1").arg(index), tabs.empty() ? nullptr : tabs.back()));
    settle();
    // With three tabs, the current one and the two last visited are all there are, so no order of
    // visits leaves one to suspend.
    for (EditorWindow* tab : tabs) tab->visited();
    for (EditorWindow* tab : tabs) EXPECT_FALSE(tab->previews().isSuspended());
}

TEST_F(Tabs, HeaderToolTipsNameShortcutsInThisPlatformsWords) {
    EditorWindow* window = editor();
    using Button = HeaderButtons::Button;
    const EditorLayout& layout = window->layout();
    EXPECT_EQ(layout.button(Button::folder)->toolTip(), QStringLiteral("Toggle Sidebar (Ctrl+Alt+B)"));
    EXPECT_EQ(layout.button(Button::commands)->toolTip(), QStringLiteral("Command Palette (Ctrl+Shift+P)"));
    EXPECT_EQ(layout.button(Button::shortcuts)->toolTip(), QStringLiteral("Keyboard Shortcuts (Ctrl+Alt+/)"));
    EXPECT_EQ(layout.button(Button::contents)->toolTip(), QStringLiteral("Document Outline (Ctrl+Shift+O)"));
    EXPECT_EQ(layout.button(Button::add)->toolTip(), QStringLiteral("Insert Block (Ctrl+/)"));
    EXPECT_EQ(layout.segment(Mode::split)->toolTip(), QStringLiteral("Side by Side (Ctrl+2)"));
}

TEST_F(Tabs, TheWindowPassesDocumentCommandsToItsDocument) {
    EditorWindow* window = editor();
    EXPECT_EQ(window->nextResponder(), window->document());
    EXPECT_NE(dynamic_cast<DocumentMenuTarget*>(window->nextResponder()), nullptr);
    // The window is no DocumentMenuTarget itself, so a document command has to go on to the next
    // responder, the document.
    EXPECT_EQ(dynamic_cast<DocumentMenuTarget*>(static_cast<Responder*>(window)), nullptr);
}
}  // namespace

namespace {
// The command table's row for `kind`.
ExtraCommand extraRow(EditorAction::Kind kind) {
    for (const ExtraCommand& row : ExtraCommand::all())
        if (row.action.kind() == kind) return row;
    // A kind without a row gives a default command and no failure here; a wrong kind shows only in
    // what the caller expects of it.
    return {};
}

TEST_F(Tabs, ExtraCommandsNeedingATabOrAFileSayWhy) {
    using Kind = EditorAction::Kind;
    EditorWindow* window = editor();
    struct Case {
        Kind kind;
        bool enabled;
        const char* reason;
    };
    // One untitled document, no folder and no second tab: each disabled command lacks one of
    // these, while line numbers need none of them.
    const Case alone[] = {
        {Kind::nextTab, false, "Open another tab first"},   {Kind::previousTab, false, "Open another tab first"},
        {Kind::copyName, false, "Save the document first"}, {Kind::copyPath, false, "Open a file or folder first"},
        {Kind::refresh, false, "Open a folder first"},      {Kind::lineNumbers, true, ""},
    };
    for (const Case& c : alone) {
        const std::optional<QString> reason = window->unavailableReason(extraRow(c.kind).action);
        // No reason means the command is available. value_or() then turns the missing reason into
        // an empty string, which matches the "" of an enabled case.
        EXPECT_EQ(!reason, c.enabled) << c.reason;
        EXPECT_EQ(reason.value_or(QString()), QString::fromUtf8(c.reason));
    }

    EditorWindow* second = editor(QString(), window);
    EXPECT_EQ(second->unavailableReason(Kind::nextTab), std::nullopt);
    // The second tab is the last one, so the next tab wraps round to the first.
    second->performExtra(extraRow(Kind::nextTab));
    EXPECT_EQ(window->window()->tabGroup()->current(), window->window());
}
}  // namespace
