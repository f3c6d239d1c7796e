// The text rules the views lean on, over any text and any offsets: characters, lines, open tasks, paragraphs,
// highlight runs and spelling words stay inside the text and agree with one another, and a fold given only the
// span of its edits equals the fold over the whole text.

#include <EditorCore/Editing.h>
#include <EditorCore/Graphemes.h>
#include <EditorCore/Highlighting.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/SelectionCommands.h>
#include <EditorCore/Spelling.h>
#include <EditorCore/TextLines.h>

#include <cstdint>
#include <vector>

#include "FuzzInput.h"

using namespace EditorCore;
using FuzzInput::check;

namespace {

// Units that join or break characters and lines, and Markdown's markers.
constexpr char16_t interesting[] = {u'\n',     u'\r',     u'\u0085', u'\u2028', u'\u2029', u'\v',     u'\f',
                                    u' ',      u'\t',     u'a',      u'1',      u'\u0301', u'\u200D', u'\xD83D',
                                    u'\xDC68', u'\xD83C', u'\xDDEB', u'\u1112', u'\u1161', u'\u0600', u'-',
                                    u'[',      u']',      u'#',      u'*',      u'`',      u'.',      u':'};

// The length is compared with what is left after location, so no sum of two arbitrary int64_t
// values can overflow.
bool inside(TextView text, TextRange r) {
    const auto size = static_cast<int64_t>(text.size());
    return r.location >= 0 && r.length >= 0 && r.location <= size && r.length <= size - r.location;
}

}  // namespace

// Ranges come first in the input and the text takes the rest. The same ranges then serve twice:
// their locations probe the character and line functions, and at the end they become edits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<TextRange> ranges = FuzzInput::ranges(input, 1, 4);
    const Text text = FuzzInput::text(input, interesting);
    const auto length = static_cast<int64_t>(text.size());

    // The locations may be negative or far past the end, and the functions called here must still
    // answer with positions inside the text.
    for (const TextRange r : ranges) {
        const TextRange character = Graphemes::cluster(text, r.location);
        // A character must begin and end on boundaries, which ties cluster to isBoundary.
        check(inside(text, character) && Graphemes::isBoundary(text, character.location) &&
              Graphemes::isBoundary(text, character.end()));
        const int64_t next = Graphemes::nextBoundary(text, r.location);
        const int64_t previous = Graphemes::previousBoundary(text, r.location);
        // The two may be equal, as in an empty text, where 0 is the only position.
        check(next >= 0 && next <= length && previous >= 0 && previous <= next);

        // lineStart turns the arbitrary offset into a valid one, and the calls for the line's end
        // build on that.
        const int64_t start = TextLines::lineStart(text, r.location);
        check(start >= 0 && start <= length && start <= TextLines::contentsEnd(text, start));
        check(TextLines::lineEnd(text, start) <= length);

        const TextRange paragraph = SelectionCommands::selectParagraph(text, r);
        check(inside(text, paragraph));
    }
    // With -1 as the start, a task on the very first line, at offset 0, still counts as ascending.
    int64_t previousTask = -1;
    for (const int64_t task : Markdown::uncheckedTasks(text)) {
        check(task > previousTask && task < length && TextLines::lineStart(text, task) == task);
        previousTask = task;
    }
    int64_t previousEnd = 0;
    for (const Highlighting::Run& run : Highlighting::runs(text)) {
        // Runs may touch or leave gaps, but none is empty and none reaches back into the one
        // before.
        check(run.range.length > 0 && run.range.location >= previousEnd && inside(text, run.range));
        previousEnd = run.range.end();
    }
    previousEnd = 0;
    for (const TextRange word : Spelling::words(text)) {
        check(word.length > 0 && word.location >= previousEnd && inside(text, word));
        previousEnd = word.end();
    }

    std::vector<TextEdit> edits;
    // Each edit replaces its range with one "x" and selects that "x", so the selection fits
    // whenever the range does.
    for (const TextRange r : ranges) edits.emplace_back(r, u"x", TextRange{r.location, 1});
    // Without a span, nothing is compared.
    if (const auto span = Editing::batchSpan(edits, length)) {
        const TextView part =
            TextView(text).substr(static_cast<size_t>(span->location), static_cast<size_t>(span->length));
        // The first call sees only the part, so it is also told where the part begins and how long
        // the whole text is. Both results must then agree in the whole text's offsets.
        check(Editing::batch(edits, part, span->location, length) == Editing::batch(edits, text));
    }
    return 0;
}
