// Looking a key chord up without running it, and the keyboard map.
#include "PanelFixture.h"
#include "platform/KeyNames.h"
#include "quickpanel/KeyCap.h"
#include "quickpanel/ShortcutMap.h"
#include "shell/ShortcutResolver.h"

namespace {

using KeyLookup = PanelFixture;

TEST_F(KeyLookup, AChordPressedDuringTheLookupIsListedAndNeverRun) {
    EditorWindow* window = editor("plain");
    // Selecting the whole text gives Bold something to act on, so the check of the string at the
    // end would notice if the command ran.
    window->text()->selectRanges({{0, 5}});
    window->showPanel(QuickMode::shortcuts);
    QuickPanel* shortcuts = panel(window);
    shortcuts->views().listen->click();
    ASSERT_TRUE(shortcuts->isLookingUp());
    EXPECT_EQ(shortcuts->views().listen->text(), "Press keys…");
    // Sent to the widget with the focus, from where it goes through Qt's shortcut map as a real
    // key press does. The lookup has to catch it before the menu's own Ctrl+B acts.
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(shortcuts->isLookingUp());
    EXPECT_EQ(shortcuts->views().listen->text(), "Try a shortcut");
    EXPECT_EQ(field(window)->text(), "Ctrl+B");
    EXPECT_EQ(titles(window), QStringList{"Bold"});
    EXPECT_EQ(window->string(), "plain") << "the command did not run";
    EXPECT_EQ(window->quickPanel(), shortcuts);
}

TEST_F(KeyLookup, ShiftedKeysSuperAndUnboundKeysAnswerAsTheMenuBarWould) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::shortcuts);
    QuickPanel* shortcuts = panel(window);
    // One chord for each way of matching: a shifted punctuation key, the Super key, and an arrow
    // key with Alt.
    const std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, const char*> cases[] = {
        {{Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier}, "Next Tab"},
        {{Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier}, "Delete Lines"},
        {{Qt::Key_Up, Qt::AltModifier}, "Move Lines Up"},
    };
    for (const auto& [chord, title] : cases) {
        // Each chord ends the lookup, so every round has to start it again.
        shortcuts->toggleKeyLookup();
        key(Qt::Key_Control);  // a modifier alone is not a chord: the lookup waits on
        ASSERT_TRUE(shortcuts->isLookingUp());
        key(chord.first, chord.second);
        EXPECT_EQ(titles(window, 1), QStringList{title}) << title;
    }
    shortcuts->toggleKeyLookup();
    key(Qt::Key_J, Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier);
    // An unbound chord empties the list and says why. The field stays empty too, unlike after a
    // chord that was found, which is written into it.
    EXPECT_TRUE(shortcuts->results().isEmpty());
    EXPECT_EQ(shortcuts->message(), "No command uses these keys");
    EXPECT_EQ(field(window)->text(), "");
}

TEST_F(KeyLookup, EscapeEndsTheLookupAndLeavesThePanelOpen) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::shortcuts);
    panel(window)->toggleKeyLookup();
    // The first Escape is used up by the lookup and must not reach the panel; the second one
    // closes the panel.
    key(Qt::Key_Escape);
    ASSERT_NE(window->quickPanel(), nullptr);
    EXPECT_FALSE(panel(window)->isLookingUp());
    key(Qt::Key_Escape);
    EXPECT_EQ(window->quickPanel(), nullptr);
}

TEST_F(KeyLookup, TheResolverAnswersWithTheCatalogIndexAndOnlyOnce) {
    EditorWindow* window = editor();
    QList<ShortcutResolver::Answer> answers;
    // Used here without a panel: it watches the keys of the top-level window and hands its answer
    // to the callback. `answers` is declared first because the callback holds a reference to it,
    // and so it outlives the resolver.
    ShortcutResolver resolver(application.catalog(), window->window()->window(),
                              [&answers](const ShortcutResolver::Answer& answer) { answers.append(answer); });
    key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(answers.size(), 1);
    // The index is optional, so it has to be checked before the next line reads it.
    ASSERT_TRUE(answers.first().matchIndex);
    EXPECT_EQ(englishTitle(application.catalog()[*answers.first().matchIndex].item), "Command Palette…");
    EXPECT_EQ(window->quickPanel(), nullptr) << "the palette did not open";
    // The resolver still exists at this point. The same chord now has to open the palette and add
    // no second answer.
    key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(answers.size(), 1);
    EXPECT_NE(window->quickPanel(), nullptr) << "after its answer the resolver lets keys pass";
}

// Tests of the map on its own, outside a panel, built from the application's real command catalog.
// The size is fixed, so the room for captions is the same in each test.
class Keymap : public PanelFixture {
protected:
    void SetUp() override {
        // The base comes first: it prepares the application whose catalog the map is built from.
        PanelFixture::SetUp();
        map = std::make_unique<ShortcutMap>(application.catalog(), nullptr);
        map->resize(616, 190);
    }
    QString captionOf(const char* label) const { return map->cap(label)->caption(); }

    std::unique_ptr<ShortcutMap> map;
};

TEST_F(Keymap, TheEmptyChordShowsTheCtrlLayerWithNothingLit) {
    map->show({});
    // With no chord given the map falls back to the layer of ⌘, the sign that stands for Ctrl in
    // the catalog's chords, so the B key stands for ⌘B.
    EXPECT_EQ(map->cap("B")->chord(), "⌘B");
    EXPECT_EQ(captionOf("B"), "Bold");
    for (const KeyCap* cap : map->caps()) EXPECT_FALSE(cap->isLit());
    EXPECT_FALSE(map->cap("Q")->isEnabled()) << "Ctrl+Q quits, which the catalog leaves out";
    EXPECT_TRUE(map->cap("Q")->toolTip().isEmpty());
    EXPECT_EQ(map->cap("P")->toolTip(), "Quick Open…   Ctrl+P");
}

TEST_F(Keymap, AChordLightsItsKeysAndLabelsItsLayer) {
    map->show("⇧⌘P");
    QStringList lit;
    for (const KeyCap* cap : map->caps())
        if (cap->isLit()) lit.append(cap->label());
    // The keyboard has Shift and Ctrl on both sides, and a chord lights both of each. The list
    // follows the order of the caps and not the order in the chord.
    EXPECT_EQ(lit, (QStringList{"P", "Shift", "Shift", "Ctrl", "Ctrl"}));
    EXPECT_EQ(captionOf("D"), "Dup.");
    EXPECT_EQ(captionOf("Shift"), "") << "modifiers carry no caption";
}

TEST_F(Keymap, AModifierMovesToTheLayerOfTheSameKeyWhenItCan) {
    map->show("⌘F");
    // The first argument is the key clicked and the second the modifiers of the layer now shown.
    // Clicking a modifier adds it to the layer, or takes it out if it is already there.
    EXPECT_EQ(map->target("⇧", "⌘"), "⇧⌘F") << "the same key in the layer with Shift";
    map->show("⇧⌘F");
    EXPECT_EQ(map->target("⇧", "⇧⌘"), "⌘F") << "and back";
    map->show("⌃⇧K");
    // The last character is the key, which is cut off so that only the layer is compared.
    EXPECT_EQ(map->target("⌥", "⌃⇧").chopped(1), "⌥⌘") << "no command uses Super+Alt+Shift: Alt with Ctrl then";
    EXPECT_EQ(map->target("B", "⌥⌘"), "⌥⌘B") << "a key stands for itself in the layer";
}

TEST_F(Keymap, ClickingAKeyLooksItsChordUp) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::shortcuts);
    ShortcutMap* shown = panel(window)->views().keymap;
    ASSERT_NE(shown, nullptr);
    shown->cap("Shift")->click();
    // The panel opens with the first row's chord, ⌘B, so Shift leads to the layer ⇧⌘. Which key is
    // chosen there is left open.
    EXPECT_TRUE(shown->selected().startsWith("⇧⌘")) << shown->selected().toStdString();
    EXPECT_EQ(field(window)->text(), KeyNames::render(shown->selected()));
    shown->cap("F")->click();
    // F keeps the layer that the click on Shift chose, so the result is ⇧⌘F and not ⌘F.
    EXPECT_EQ(shown->selected(), "⇧⌘F");
    EXPECT_EQ(titles(window), QStringList{"Find and Replace…"});
}

}  // namespace
