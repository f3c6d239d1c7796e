// The real menu bar of a real window, used as a person uses it: every item has a command that reaches a handler, and
// browsing the menus (sliding from one to the next, Escape and again, Alt and a letter) shows each
// item's state for the window's focus.
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "CommandFixture.h"
#include "shell/CommandRegistry.h"
#include "shell/MainMenu.h"

namespace {

// Drives the window's menu bar with key events and checks which items are enabled, checked and
// handled. menuBarOf() activates the tab group and focuses the source, and item states are
// expected to follow that focus even while a menu is open. Tests that browse open a menu, wait
// until it is the active popup and then read its items through disabled(). Others skip the popups
// and perform items through the responder chain, or emit aboutToShow to refresh them.
class Menus : public CommandFixture {
protected:
    // The menu bar of the window that shows `editor`, active, with the source focused.
    QMenuBar* menuBarOf(EditorWindow* editor) {
        TabGroupWindow* group = editor->window()->tabGroup();
        // The window is activated before the focus is set, since a widget in an inactive window
        // does not yet receive the keyboard focus. settle() then lets the resulting events arrive.
        QApplication::setActiveWindow(group);
        editor->text()->setFocus();
        settle();
        return group->menuBar();
    }

    QMenu* menu(const QString& title) const { return application.mainMenu().menu(title); }

    // Null when no popup is open or when the popup is not a menu, so the waits below can poll it.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // Returns the given titles whose items are disabled, in menu order. A title that the menu does
    // not contain is not reported.
    static QStringList disabled(const QMenu* menu, const QStringList& titles) {
        QStringList result;
        for (QAction* item : menu->actions())
            if (titles.contains(item->property("englishTitle").toString()) && !item->isEnabled())
                result << item->property("englishTitle").toString();
        return result;
    }
};

TEST_F(Menus, EveryItemHasAHandler) {
    EditorWindow* window = editor(QStringLiteral("text"));
    // Failures are collected so that one run names them all, with items lacking a command told
    // apart from those whose command finds no handler.
    QStringList unhandled;
    forEachMenuItem(application.menus(), [&](QAction* item) {
        const QString title = item->property("englishTitle").toString();
        if (!CommandRegistry::of(item)) {
            unhandled << title + " (no command)";
        } else if (!application.chain().handler(item, window->text())) {
            unhandled << title;
        }
    });
    EXPECT_TRUE(unhandled.isEmpty()) << unhandled.join(", ").toStdString();
}

TEST_F(Menus, SlidingFromMenuToMenuShowsEachForTheWindowsFocus) {
    EditorWindow* window = editor(QStringLiteral("some text"));
    // The selection is needed for Cut and Copy, the clipboard text for Paste.
    window->text()->selectRanges({{0, 4}});
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QMenuBar* bar = menuBarOf(window);

    // Activating a bar item opens its menu, and the test waits until that menu is the active
    // popup.
    bar->setActiveAction(menu("File")->menuAction());
    ASSERT_TRUE(waitFor([] { return openMenu() != nullptr; }));
    EXPECT_EQ(openMenu(), menu("File"));
    EXPECT_EQ(disabled(menu("File"), {"Save…", "Save As…", "New Tab", "Print Preview / Save PDF…", "Close"}),
              QStringList{});

    QTest::keyClick(openMenu(), Qt::Key_Right);
    ASSERT_TRUE(waitFor([this] { return openMenu() == menu("Edit"); }));
    EXPECT_EQ(disabled(menu("Edit"), {"Cut", "Copy", "Paste", "Select All", "Find…"}), QStringList{});

    // Three steps lead from Edit to Format. openMenu() is asked again for each key because every
    // step replaces the popup.
    QTest::keyClick(openMenu(), Qt::Key_Right);
    QTest::keyClick(openMenu(), Qt::Key_Right);
    QTest::keyClick(openMenu(), Qt::Key_Right);
    ASSERT_TRUE(waitFor([this] { return openMenu() == menu("Format"); }));
    EXPECT_EQ(disabled(menu("Format"), {"Bold", "Insert Block…", "Strikethrough"}), QStringList{});

    // The first Escape closes the menu; the second goes to the bar to end its keyboard navigation,
    // so the reopening below starts afresh.
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return openMenu() == nullptr; }));
    bar->setActiveAction(menu("Edit")->menuAction());
    ASSERT_TRUE(waitFor([this] { return openMenu() == menu("Edit"); }));
    EXPECT_EQ(disabled(menu("Edit"), {"Cut", "Copy", "Paste"}), QStringList{}) << "again after Escape";
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return openMenu() == nullptr; }));

    // The key goes to the source view, where a person would be typing, and not to the bar.
    QTest::keyClick(window->text(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(waitFor([this] { return openMenu() == menu("Edit"); })) << "Alt+E opens Edit";
    EXPECT_EQ(disabled(menu("Edit"), {"Cut", "Copy", "Paste"}), QStringList{});
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    settle();
}

TEST_F(Menus, EditItemsActOnTheSourceAndFollowItsSelectionAndTheClipboard) {
    EditorWindow* window = editor(QStringLiteral("one two"));
    menuBarOf(window);
    QAction* cut = item(CommandId::cut);
    QAction* paste = item(CommandId::paste);
    window->text()->selectRanges({{0, 0}});
    EXPECT_FALSE(enabled(cut, window)) << "nothing selected";
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(enabled(paste, window)) << "nothing to paste";

    // Four characters take the space after "one" along, which is why pasting at the end gives
    // "twoone ".
    window->text()->selectRanges({{0, 4}});
    ASSERT_TRUE(run(cut, window));
    EXPECT_EQ(window->string(), QStringLiteral("two"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
    window->text()->selectRanges({{3, 0}});
    ASSERT_TRUE(run(paste, window));
    EXPECT_EQ(window->string(), QStringLiteral("twoone "));
    ASSERT_TRUE(run(item(CommandId::selectAll), window));
    ASSERT_TRUE(run(item(CommandId::copy), window));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("twoone "));
    // Undo takes back the paste, so Select All and Copy must not have added steps of their own.
    ASSERT_TRUE(run(item(CommandId::undo), window));
    EXPECT_EQ(window->string(), QStringLiteral("two"));
}

// Beside the table's chords, the keys Linux applications switch tabs with.
TEST_F(Menus, CtrlTabAndCtrlPageDownSwitchTabsToo) {
    EditorWindow* first = editor(QStringLiteral("one"));
    EditorWindow* second = editor(QStringLiteral("two"), first);
    TabGroupWindow* group = first->window()->tabGroup();
    menuBarOf(second);
    // The newly opened tab is in front, and the table below counts from there.
    ASSERT_EQ(group->current(), second->window());
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        EditorWindow* lands;
    };
    // The cases form a chain: each starts on the tab where the one before it landed. Shift with
    // Tab reaches Qt as Key_Backtab.
    const Case cases[] = {{Qt::Key_Tab, Qt::ControlModifier, first},
                          {Qt::Key_PageDown, Qt::ControlModifier, second},
                          {Qt::Key_PageUp, Qt::ControlModifier, first},
                          {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, second}};
    for (const Case& c : cases) {
        // The focus widget is looked up for each key, because a switch moves the focus to the
        // other tab's editor.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        settle();
        EXPECT_EQ(group->current(), c.lands->window()) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
}

TEST_F(Menus, TheExampleOpensAsANewUntitledDocumentInSplitModeEachTime) {
    // Mode 0 is source, so a window in split mode cannot have got that from the stored setting.
    storeMode(0);
    EditorWindow* window = editor(QStringLiteral("text"));
    menuBarOf(window);
    QAction* example = item(CommandId::exampleDocument);
    ASSERT_TRUE(run(example, window));
    ASSERT_TRUE(run(example, window));
    // The first entry is the test's own document; the two examples follow in the order they were
    // opened.
    const std::vector<MarkdownDocument*>& documents = MarkdownDocumentController::shared().documents();
    ASSERT_EQ(documents.size(), 3u);
    for (const MarkdownDocument* opened : {documents[1], documents[2]}) {
        EditorWindow* shown = opened->windowController();
        EXPECT_TRUE(opened->fileURL().isEmpty()) << "saving asks where";
        EXPECT_EQ(shown->mode(), Mode::split);
        EXPECT_TRUE(shown->string().startsWith(u'#'));
        EXPECT_FALSE(opened->isDocumentEdited());
    }
    // Two untitled documents need different names to be told apart.
    EXPECT_NE(documents[1]->displayName(), documents[2]->displayName());
    EXPECT_EQ(EditorWindow::storedMode(), Mode::source) << "split is not remembered";
}

TEST_F(Menus, TheSourcesContextMenuHoldsTheEditMenusOwnCommands) {
    EditorWindow* window = editor(QStringLiteral("text"));
    menuBarOf(window);
    window->text()->selectRanges({{0, 4}});
    QStringList shown;
    // Queued before the event is sent: a menu that runs its own event loop keeps sendEvent() from
    // returning until it closes, so reading and closing it must already be scheduled.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu the list stays empty, and the comparison below fails.
        if (!menu) return;
        for (QAction* each : menu->actions())
            if (!each->isSeparator())
                shown << each->property("englishTitle").toString() + " " + each->shortcut().toString() +
                             (each->isEnabled() ? "" : " (off)");
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 10), window->text()->mapToGlobal(QPoint(40, 10)));
    // Sent to the viewport, the child widget that receives mouse and context events in a Qt scroll
    // area.
    QApplication::sendEvent(window->text()->viewport(), &event);
    // Nothing to undo yet; a selection to cut and copy.
    EXPECT_EQ(shown,
              (QStringList{"Undo Ctrl+Z (off)", "Redo Ctrl+Shift+Z (off)", "Cut Ctrl+X", "Copy Ctrl+C",
                           "Paste Ctrl+V" + QString(QGuiApplication::clipboard()->text().isEmpty() ? " (off)" : ""),
                           "Select All Ctrl+A"}));
}

TEST_F(Menus, TogglesShowTheirStateAndTheModesAreOneChoice) {
    EditorWindow* window = editor(QStringLiteral("text"));
    menuBarOf(window);
    QMenu* view = menu("View");
    // Emitting the signal by hand refreshes the items as opening the menu would, without a popup
    // to close afterwards.
    Q_EMIT view->aboutToShow();
    QAction* numbers = extra("Toggle Line Numbers");
    ASSERT_TRUE(numbers->isCheckable());
    EXPECT_TRUE(numbers->isChecked());
    ASSERT_TRUE(run(numbers, window));
    Q_EMIT view->aboutToShow();
    EXPECT_FALSE(numbers->isChecked());

    QAction* source = item(CommandId::sourceMode);
    QAction* split = item(CommandId::splitMode);
    // The first operand rules out two items without a group, whose null pointers would compare
    // equal.
    ASSERT_TRUE(source->actionGroup() && source->actionGroup() == split->actionGroup());
    EXPECT_TRUE(source->actionGroup()->isExclusive());
    EXPECT_TRUE(split->isChecked());
    window->setMode(Mode::source, false);
    // The mode was changed behind the menu's back, so the refresh must read it from the window and
    // move the mark from Split to Source.
    Q_EMIT view->aboutToShow();
    EXPECT_TRUE(source->isChecked());
    EXPECT_FALSE(split->isChecked());
}

}  // namespace
