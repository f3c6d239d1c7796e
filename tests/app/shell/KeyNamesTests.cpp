#include "platform/KeyNames.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyNames, ChordsReadInThisPlatformsWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"⇧⌘P", "Ctrl+Shift+P"},   {"⌥⌘↑", "Ctrl+Alt+Up"},     {"⌃/", "Super+/"},
        {"⌘S", "Ctrl+S"},          {"⌃⇧K", "Super+Shift+K"},   {"⌥⇧⌘W", "Ctrl+Alt+Shift+W"},
        {"⌃⌘G", "Super+Ctrl+G"},   {"⌘↓", "Ctrl+Down"},        {"⌘↩", "Ctrl+Return"},
        {"⌘]", "Ctrl+]"},          {"fn ⌘F", "Fn+Ctrl+F"},     {"", ""},
    };
    for (const auto& [chord, words] : cases) {
        EXPECT_EQ(KeyNames::render(QString::fromUtf8(chord)), QString::fromUtf8(words)) << chord;
    }
}

}  // namespace
