// Conversions, selection commands, statistics and block insertion over any text and any ranges: nothing
// may read outside the text, every range that comes back lies inside it, found occurrences equal their
// needle, and a conversion's edits replace exactly the ranges they were given.

#include <EditorCore/Conversion.h>
#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Navigation.h>
#include <EditorCore/SelectionCommands.h>
#include <EditorCore/Templates.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzInput.h"

using namespace EditorCore;

namespace {

// Units that steer word, line and grapheme boundaries, the escape set, and case mappings that change length.
constexpr char16_t interesting[] = {u'\n',     u'\r', u'\u0085', u'\u2028', u'\u2029', u'\v',     u'\t',     u' ',
                                    u'\u00A0', u'a',  u'A',      u'\u00DF', u'\u0130', u'\u03A3', u'\u0301', u'\xD83D',
                                    u'\xDE00', u'*',  u'\\',     u'`',      u'-',      u'$',      u'~',      u'.'};

using FuzzInput::check;

// Subtracting from size instead of adding location and length avoids overflow, as the ranges under
// test can hold any int64_t.
bool inside(TextView text, TextRange r) {
    const auto size = static_cast<int64_t>(text.size());
    return r.location >= 0 && r.length >= 0 && r.location <= size && r.length <= size - r.location;
}

// The range must have passed inside first: substr throws when the start lies past the end, and a
// negative offset turns into a huge one in the cast.
TextView slice(TextView text, TextRange r) {
    return text.substr(static_cast<size_t>(r.location), static_cast<size_t>(r.length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The upper bound is the value of unescape, so a conversion added after it in the enum would
    // not be reached until this bound moves.
    const auto conversion =
        static_cast<Conversion>(input.ConsumeIntegralInRange<int>(0, static_cast<int>(Conversion::unescape)));
    // At least one range is asked for, which makes ranges.front() valid below. The ranges are read
    // before the text because the text uses up all remaining bytes.
    const std::vector<TextRange> ranges = FuzzInput::ranges(input, 1, 4);

    const Text text = FuzzInput::text(input, interesting);

    const std::vector<TextEdit> edits = Conversions::convert(text, ranges, conversion);
    // Conversion is all or nothing: either no edits, or one for each range in the order given.
    check(edits.empty() || edits.size() == ranges.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        // This check comes before the next line slices the text with the same range.
        check(edits[i].range == ranges[i] && inside(text, ranges[i]));
        check(edits[i].replacement == Conversions::transform(slice(text, ranges[i]), conversion));
    }

    const TextRange first = ranges.front();
    if (const auto word = SelectionCommands::wordAround(text, first.location)) check(inside(text, *word));
    if (const auto line = SelectionCommands::selectLine(text, first)) {
        check(inside(text, *line) && line->location <= first.location && first.end() <= line->end());
    }
    for (const TextRange part : SelectionCommands::splitIntoLines(text, first)) check(inside(text, part));
    int64_t previousEnd = 0;
    for (const TextRange match : SelectionCommands::allMatches(text, first)) {
        // Matches may touch but not overlap, and each must equal the selected text unit for unit.
        check(match.location >= previousEnd && inside(text, match) && slice(text, match) == slice(text, first));
        previousEnd = match.end();
    }
    if (const auto next = SelectionCommands::nextMatch(text, ranges)) {
        check(inside(text, next->added) && next->ranges.size() == ranges.size() + 1);
        // The added range may touch a given one at either end but must not share a unit with it.
        for (const TextRange r : ranges) check(next->added.end() <= r.location || r.end() <= next->added.location);
    }

    const DocumentStatistics statistics = DocumentStatistics::of(text);
    // A character takes up at least one UTF-16 unit, so there cannot be more characters than
    // units. Even an empty text has one line.
    check(statistics.words >= 0 && statistics.characters <= static_cast<int64_t>(text.size()) && statistics.lines >= 1);
    if (const auto edit = Templates::insertion(text, first, u"```\nInput\n```", u"Input")) {
        // The selection covers the placeholder "Input", five units long.
        check(edit->range == first && edit->selection.length == 5);
    }
    // Wrapping the target in an empty range lets inside accept any caret position from 0 up to and
    // including the text's end.
    if (const auto target = Navigation::editTarget(text, first.location)) check(inside(text, {*target, 0}));
    // Line numbers start at 0 and each line break takes at least one unit, so the number cannot
    // exceed the offset.
    if (const auto line = Navigation::lineNumber(text, first.location)) check(*line >= 0 && *line <= first.location);
    return 0;
}
