// Opening and closing the quick panel, its keys, its tabs and where the focus goes.
#include <QInputMethodEvent>

#include "PanelFixture.h"
#include "window/HeaderButtons.h"

namespace {

using Panel = PanelFixture;

// The address of the first panel is kept as a reference: the shortcuts chord has to leave the same
// object open in another mode, while Quick Open, which is no tab of it, has to bring a different
// panel.
TEST_F(Panel, EveryModeOpensFromItsChordAndTheTabbedModesShareOnePanel) {
    EditorWindow* window = editor("# Intro\n");
    key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QuickPanel* palette = panel(window);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->mode(), QuickMode::commands);
    EXPECT_TRUE(field(window)->hasFocus());

    key(Qt::Key_Slash, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(panel(window), palette) << "the same panel switches to its other tab";
    EXPECT_EQ(palette->mode(), QuickMode::shortcuts);

    key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_NE(panel(window), nullptr);
    EXPECT_NE(panel(window), palette);
    EXPECT_EQ(panel(window)->mode(), QuickMode::files);

    const std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, QuickMode> chords[] = {
        {{Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier}, QuickMode::headings},
        {{Qt::Key_G, Qt::MetaModifier}, QuickMode::lines},
        {{Qt::Key_F, Qt::ControlModifier | Qt::AltModifier}, QuickMode::contents},
    };
    for (const auto& [chord, mode] : chords) {
        // Escape closes what the round before left open, in the first round the files panel. The
        // mode read after the chord can then come from that chord alone.
        key(Qt::Key_Escape);
        ASSERT_EQ(window->palette(), nullptr);
        key(chord.first, chord.second);
        ASSERT_NE(panel(window), nullptr) << QuickModes::title(mode);
        EXPECT_EQ(panel(window)->mode(), mode);
    }
}

TEST_F(Panel, TheHeaderButtonsOpenThePaletteAndTheShortcuts) {
    EditorWindow* window = editor();
    ASSERT_TRUE(window->layout().button(HeaderButtons::Button::commands)->isEnabled());
    window->layout().button(HeaderButtons::Button::shortcuts)->click();
    settle();
    ASSERT_NE(panel(window), nullptr);
    EXPECT_EQ(panel(window)->mode(), QuickMode::shortcuts);
    // This click comes while the shortcuts are still open, so it tests switching an open panel,
    // where the click before it tested opening one.
    window->layout().button(HeaderButtons::Button::commands)->click();
    settle();
    EXPECT_EQ(panel(window)->mode(), QuickMode::commands);
}

TEST_F(Panel, WithNoWindowThePaletteOpensInANewUntitledDocument) {
    // A null window means there is nowhere to show the palette. The command still has to succeed,
    // and the one editor open afterwards must be the one that holds the panel.
    ASSERT_TRUE(application.perform(CommandId::commandPalette, nullptr));
    settle();
    const QList<EditorWindow*> editors = MarkdownDocumentController::shared().openEditors();
    ASSERT_EQ(editors.size(), 1);
    ASSERT_NE(panel(editors.first()), nullptr);
    EXPECT_EQ(panel(editors.first())->mode(), QuickMode::commands);
}

TEST_F(Panel, EscapeGivesTheFocusBackToTheViewThatHadIt) {
    EditorWindow* window = editor("text");
    window->setMode(Mode::split, false);
    settle();
    // The text gets the focus explicitly before the panel opens, because that is the view Escape
    // has to return to.
    window->text()->setFocus();
    window->showPanel(QuickMode::commands);
    EXPECT_TRUE(field(window)->hasFocus());
    key(Qt::Key_Escape);
    EXPECT_EQ(window->palette(), nullptr);
    EXPECT_TRUE(window->text()->hasFocus());

    // The view that had the focus was hidden meanwhile: in reading mode the page takes it.
    window->showPanel(QuickMode::files);
    // The mode changes under the open panel, so closing has to settle the focus by the mode in
    // force then and not by the one the panel was opened in.
    window->setMode(Mode::reading, false);
    settle();
    EXPECT_TRUE(field(window)->hasFocus()) << "a mode change leaves the keys with the panel";
    key(Qt::Key_Escape);
    ASSERT_NE(window->preview(), nullptr);
    EXPECT_TRUE(window->preview()->view()->hasFocus());
}

TEST_F(Panel, WhileOpenTheDocumentNeverTakesTheFocusAndAnExtraCommandClosesItFirst) {
    EditorWindow* window = editor("one\ntwo");
    window->showPanel(QuickMode::commands);
    // This asks for the document focus directly. With the panel open it must have no effect, which
    // the next key proves: its "a" lands in the field and the document stays as it was.
    window->focus().restoreDocumentFocus(true);
    press(Qt::Key_A, "a");
    EXPECT_TRUE(field(window)->hasFocus());
    EXPECT_EQ(field(window)->text(), "a");
    EXPECT_EQ(window->string(), "one\ntwo");

    // The command runs with the panel still open. It must close the panel and then act on the
    // document, here doubling the first line.
    ASSERT_TRUE(run(extra("Duplicate Line or Selection"), window));
    EXPECT_EQ(window->palette(), nullptr);
    EXPECT_EQ(window->string(), "one\none\ntwo");
}

TEST_F(Panel, AnotherWindowBecomingActiveClosesThePanel) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    // A plain widget without a parent is a window of its own, and that is enough: the panel must
    // close because its window is no longer the active one, whatever took its place.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    settle();
    EXPECT_EQ(window->palette(), nullptr);
}

TEST_F(Panel, TheSelectionWrapsAroundAndPagesByEight) {
    QString text;
    // Twenty headings give rows 0 to 19, so row n shows the heading H(n + 1).
    for (int i = 1; i <= 20; ++i) text += QString("# H%1\n").arg(i);
    EditorWindow* window = editor(text);
    window->showPanel(QuickMode::headings);
    QuickPanel* headings = panel(window);
    ASSERT_EQ(headings->results().size(), 20);
    EXPECT_EQ(headings->selectedRow(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(headings->selectedRow(), 19);
    key(Qt::Key_Down);
    EXPECT_EQ(headings->selectedRow(), 0);
    // Tab moves down like the Down key, so two Tabs and one Down lead from row 0 to row 3.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    EXPECT_EQ(headings->selectedRow(), 3);
    // A page is eight rows and wraps as single steps do: 3 - 8 = -5, and -5 + 20 = 15.
    key(Qt::Key_PageUp);
    EXPECT_EQ(headings->selectedRow(), 15);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(headings->selectedRow(), 14);
    key(Qt::Key_Return);
    EXPECT_EQ(window->palette(), nullptr);
    // Row 14 is H15. Its text occurs once in the document, so indexOf gives the start of that
    // heading, where Return must have put the selection.
    EXPECT_EQ(window->selection().location, text.indexOf("# H15"));
}

TEST_F(Panel, TheTabsRememberTheirQueryAndRow) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    type(window, "line");
    // Two steps down leave the commands tab at row 2, a row that differs from the 0 a fresh tab
    // starts with, so a remembered row can be told from a reset one.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Tab, Qt::ControlModifier);
    QuickPanel* tabbed = panel(window);
    EXPECT_EQ(tabbed->mode(), QuickMode::shortcuts);
    EXPECT_EQ(field(window)->text(), "");
    EXPECT_EQ(tabbed->selectedRow(), 0);
    type(window, "bold");
    // Qt reports Tab with Shift held as Key_Backtab, so the way back needs that key and not
    // Key_Tab.
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabbed->mode(), QuickMode::commands);
    EXPECT_EQ(field(window)->text(), "line");
    EXPECT_EQ(tabbed->selectedRow(), 2);
    tabbed->chooseTab(tabbed->views().tabs[1]);
    EXPECT_EQ(field(window)->text(), "bold");
    EXPECT_TRUE(tabbed->views().tabs[1]->isChecked());
    EXPECT_FALSE(tabbed->views().tabs[0]->isChecked());
    // The tab already shown only selects the query again.
    field(window)->deselect();
    // The selection was cleared just before, so the selected text checked next can only come from
    // choosing the tab again.
    tabbed->chooseTab(tabbed->views().tabs[1]);
    EXPECT_EQ(field(window)->selectedText(), "bold");
}

TEST_F(Panel, CtrlTabDoesNotSwitchWhileTextIsComposedOrAKeyIsLookedUp) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    // An event with preedit text and no commit string leaves the field composing, as a half-typed
    // Hangul syllable does.
    QInputMethodEvent composing("ㅎ", {});
    QApplication::sendEvent(field(window), &composing);
    ASSERT_TRUE(field(window)->isComposing());
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(panel(window)->mode(), QuickMode::commands);
    key(Qt::Key_Down);
    EXPECT_EQ(panel(window)->selectedRow(), 0) << "the input method keeps its keys";
    // A commit string without preedit text ends the composition. From here on Ctrl+Tab belongs to
    // the panel again.
    QInputMethodEvent committed;
    committed.setCommitString("한");
    QApplication::sendEvent(field(window), &committed);
    EXPECT_FALSE(field(window)->isComposing());

    key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(panel(window)->mode(), QuickMode::shortcuts);
    // Key lookup takes the next chord as the thing to look up. Ctrl+Tab is used up by that: the
    // tab stays, and the lookup is over after one key.
    panel(window)->toggleKeyLookup();
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(panel(window)->mode(), QuickMode::shortcuts);
    EXPECT_FALSE(panel(window)->isLookingUp()) << "the key was looked up";
}

TEST_F(Panel, AClickOutsideTheCardClosesThePanelAndOnTheCardDoesNot) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::files);
    QuickPanel* shown = panel(window);
    const QRect card = shown->geometry().card;
    // childAt gives null where no child covers the point, and then the panel itself takes the
    // click. The point is mapped because mouseClick expects coordinates of the widget it is given.
    const auto click = [shown](QPoint at) {
        QWidget* target = shown->childAt(at) ? shown->childAt(at) : shown;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(shown, at));
    };
    click(card.topLeft() + QPoint(6, 4));
    EXPECT_EQ(window->palette(), shown);
    // Halfway between the panel's left edge and the card, and 20 below the card's bottom: outside
    // it in both directions.
    click(QPoint(card.left() / 2, card.bottom() + 20));
    settle();
    EXPECT_EQ(window->palette(), nullptr);
}

TEST_F(Panel, TheOverlayCoversTheContentAndTheCardFollowsTheWindowsWidth) {
    EditorWindow* window = editor();
    window->window()->tabGroup()->resize(700 + 0, 700);
    settle();
    window->showPanel(QuickMode::files);
    QuickPanel* shown = panel(window);
    EXPECT_EQ(shown->size(), window->layout().root()->size());
    // The card leaves 36 in all beside it and never grows past 650. A panel 700 wide gives
    // min(664, 650) = 650; below 686 the margin decides, so 600 gives 564. The expected width is
    // worked out from the panel's real width, not from the size asked for above.
    EXPECT_EQ(shown->views().card->width(), std::min(shown->width() - 36, 650));
    EXPECT_EQ(shown->views().input->accessibleName(), "Quick Open");
    EXPECT_EQ(shown->views().list->accessibleName(), "Quick Open");
}

}  // namespace
