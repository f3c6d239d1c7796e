/*
 * Checks the coloured runs that Highlighting::runs gives for a text, first by example and then by
 * rule. The example test turns the runs into one string through rendered and compares it with the
 * expected kinds and pieces of text. The generated test joins random scraps of markup, many of
 * them unbalanced, and checks just the shape of the result: no empty run, ascending order, no
 * overlap, and no two touching runs of one kind.
 */
#include <EditorCore/Highlighting.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "SelectionMarkup.h"

using namespace EditorCore;
using Highlighting::Syntax;

namespace {

// The runs as "kind(text)" in order, so that a failure shows what was coloured how.
std::string rendered(const Text& text) {
    // Indexed by the numeric value of Syntax, so the order here must follow the order of its
    // enumerators.
    static const char* const names[] = {"heading", "strong", "link", "list", "code", "arrow"};
    std::string out;
    for (const Highlighting::Run& run : Highlighting::runs(text)) {
        if (!out.empty()) out += ' ';
        out += names[static_cast<int>(run.syntax)];
        out += '(' + SelectionMarkup::utf8(TextView(text).substr(run.range.location, run.range.length)) + ')';
    }
    return out;
}

TEST(HighlightingRuns, ColourTheRowsWithLaterRowsWinning) {
    const std::pair<const char*, const char*> cases[] = {
        {"# Title `code` end", "heading(# Title ) code(`code`) heading( end)"},
        {"- **bold `x`** [a](b)", "list(- ) strong(**bold ) code(`x`) strong(**) link([a](b))"},
        {"  a --> b", "arrow(  a --> b)"},
        {"```js\nplain\n~~~", "code(```js) code(~~~)"},
        {"1. [x] done\n* [ ]", "list(1. [x]) list(* [ ])"},
        {"$x^2$ and __u__", "code($x^2$) strong(__u__)"},
        {"`a``b`", "code(`a``b`)"},  // touching runs of one kind are one run
        {"[a](b\n) and [c\n](d)", ""},
        {"####### seven", ""},
        {"", ""},
    };
    for (const auto& [text, runs] : cases) EXPECT_EQ(rendered(SelectionMarkup::utf16(text)), runs) << text;
}

TEST(HighlightingRuns, AreAscendingDisjointAndInsideTheText) {
    const std::vector<Text> pieces = {u"# ",  u"**", u"__",   u"[a]",    u"(b)",       u"- ", u"1. ",
                                      u"[ ]", u"`",  u"$",    u"```",    u"~~~",       u" ",  u"-->",
                                      u"x",   u"\n", u"\r\n", u"\u2028", u"\U0001F600"};
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        Text text;
        for (int n = std::uniform_int_distribution<int>(0, 20)(random); n > 0; --n)
            text += pieces[random() % pieces.size()];
        int64_t previousEnd = 0;
        std::optional<Syntax> previous;
        for (const Highlighting::Run& run : Highlighting::runs(text)) {
            ASSERT_GT(run.range.length, 0);
            ASSERT_GE(run.range.location, previousEnd);
            ASSERT_LE(run.range.end(), static_cast<int64_t>(text.size()));
            // Touching runs must differ in kind: "`a``b`" is one code run from 0 to 6, not two
            // that meet at 3. The check on previous keeps a first run at 0 from being compared
            // with nothing.
            if (run.range.location == previousEnd && previous) {
                ASSERT_NE(*previous, run.syntax);
            }
            previousEnd = run.range.end();
            previous = run.syntax;
        }
    }
}

}  // namespace
