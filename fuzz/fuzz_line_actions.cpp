// Any line action (headings of any level included) over any text and any selections: every edit that comes
// back must apply inside the text, in ascending order without overlap, and leave its selection inside the
// text that results from that edit.

#include <EditorCore/Editing.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzInput.h"

using namespace EditorCore;

namespace {

// Units that steer the line actions (terminators, markers, blanks, combining marks, surrogates), so that
// the fuzzer reaches their branches sooner than from raw units alone.
constexpr char16_t interesting[] = {u'\n', u'\r', u'\u0085', u'\u2028', u'\u2029', u'\t',     u' ',     u'\u00A0', u'-',
                                    u'*',  u'1',  u'.',      u')',      u'[',      u']',      u'x',     u'X',      u'#',
                                    u'>',  u'<',  u'!',      u'a',      u'\u0301', u'\xD83D', u'\xDE00'};

using FuzzInput::check;

void checkEdits(TextView text, const std::vector<TextEdit>& edits) {
    const auto size = static_cast<int64_t>(text.size());
    int64_t previousEnd = 0;
    for (const TextEdit& edit : edits) {
        const TextRange r = edit.range;
        check(r.location >= previousEnd && r.length >= 0 && r.location <= size && r.length <= size - r.location);
        previousEnd = r.end();
        const int64_t result = size - r.length + static_cast<int64_t>(edit.replacement.size());
        const TextRange s = edit.selection;
        check(s.location >= 0 && s.length >= 0 && s.location <= result && s.length <= result - s.location);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const auto kind = static_cast<LineAction::Kind>(
        input.ConsumeIntegralInRange<int>(0, static_cast<int>(LineAction::Kind::comment)));
    const LineAction action =
        kind == LineAction::Kind::heading ? LineAction::heading(input.ConsumeIntegralInRange<int>(-1, 8)) : kind;

    const std::vector<TextRange> selections = FuzzInput::ranges(input, 0, 6);

    const Text text = FuzzInput::text(input, interesting);

    checkEdits(text, Editing::changes(action, text, selections));
    for (const TextRange& s : selections) {
        if (const auto edit = Editing::change(action, text, s)) checkEdits(text, {*edit});
    }
    return 0;
}
