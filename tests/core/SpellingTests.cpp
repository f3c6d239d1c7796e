/*
 * Checks which parts of a text Spelling::words returns, joined with '|' so that each case compares
 * as one UTF-8 string.
 */
#include <EditorCore/Spelling.h>
#include <gtest/gtest.h>

#include "SelectionMarkup.h"

using namespace EditorCore;

namespace {

std::string words(const char* text) {
    // The ranges are cut from these same UTF-16 units; byte offsets would differ after a character
    // such as "é".
    const Text units = SelectionMarkup::utf16(text);
    std::string out;
    for (const TextRange word : Spelling::words(units)) {
        if (!out.empty()) out += '|';
        out += SelectionMarkup::utf8(TextView(units).substr(word.location, word.length));
    }
    return out;
}

TEST(SpellingWords, AreTheWordsWithLettersOutsideWebAddresses) {
    // Tokens with digits such as "R2D2" yield nothing, and a combining accent stays inside its
    // word.
    const std::pair<const char*, const char*> cases[] = {
        {"a mispeled word, 42 times", "a|mispeled|word|times"},
        {"don't e-mail snake_case", "don't|e|mail|snake_case"},
        {"R2D2 v1.2 x", "x"},
        {"cafe\u0301 na\u00EFve", "cafe\u0301|na\u00EFve"},
        {"see https://exmaple.org/pathh or www.exmaple.org, git+ssh://x/y z", "see|or|z"},
        {"`code` stays a word here", "code|stays|a|word|here"},  // code is left out by the view, not here
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(words(text), expected) << text;
}

}  // namespace
