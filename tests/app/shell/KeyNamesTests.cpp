/*
 * Checks that shortcuts read the same in two places: chords written with Mac symbols, and the key
 * text behind the tab of a menu item. In both, ⌘ and Qt::CTRL become Ctrl, and ⌃ and Qt::META
 * become Super.
 */
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "platform/KeyNames.h"
#include "platform/MenuStyle.h"

namespace {

TEST(KeyNames, ChordsReadInThisPlatformsWords) {
    // Modifiers come out as Super, Ctrl, Alt, Shift whatever their order in the symbols: ⌥⇧⌘W ends
    // with ⌘ but reads Ctrl+Alt+Shift+W.
    const std::pair<const char*, const char*> cases[] = {
        {"⇧⌘P", "Ctrl+Shift+P"}, {"⌥⌘↑", "Ctrl+Alt+Up"},   {"⌃/", "Super+/"},
        {"⌘S", "Ctrl+S"},        {"⌃⇧K", "Super+Shift+K"}, {"⌥⇧⌘W", "Ctrl+Alt+Shift+W"},
        {"⌃⌘G", "Super+Ctrl+G"}, {"⌘↓", "Ctrl+Down"},      {"⌘↩", "Ctrl+Return"},
        {"⌘]", "Ctrl+]"},        {"fn ⌘F", "Fn+Ctrl+F"},   {"", ""},
    };
    for (const auto& [chord, words] : cases) {
        EXPECT_EQ(KeyNames::render(QString::fromUtf8(chord)), QString::fromUtf8(words)) << chord;
    }
}

TEST(KeyNames, MenusShowTheSameWords) {
    const std::pair<QKeySequence, const char*> cases[] = {
        {QKeySequence(Qt::META | Qt::Key_G), "Super+G"},
        {QKeySequence(Qt::META | Qt::CTRL | Qt::Key_1), "Super+Ctrl+1"},
        {QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_K), "Super+Shift+K"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up), "Ctrl+Alt+Up"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft), "Ctrl+Shift+["},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), "Ctrl+="},
    };
    for (const auto& [keys, words] : cases) {
        EXPECT_EQ(MenuStyle::withPlatformKeys("Item\t" + keys.toString(QKeySequence::NativeText)),
                  QString("Item\t") + words);
    }
    // With no tab there is no key part, and the text comes back unchanged.
    EXPECT_EQ(MenuStyle::withPlatformKeys("Item without keys"), "Item without keys");
}

}  // namespace
