#include "source/Highlighter.h"

#include <EditorCore/Highlighting.h>

#include <array>

#include "source/EditorColor.h"
#include "source/Indicators.h"
#include "source/MultiCursorView.h"
#include "source/QtText.h"
#include "source/VisibleLines.h"

using EditorCore::Highlighting::Syntax;

namespace {

// One colour and one indicator per kind of syntax, in the order of `Syntax`.
const std::array<EditorColor, EditorCore::Highlighting::syntaxCount> colours{
    editorColor(QColor(0x00, 0x7A, 0xFF), 0xFF851C),  // headings: blue
    editorColor(QColor(0x58, 0x56, 0xD6), 0x5E5CE6),  // strong emphasis: indigo
    editorColor(QColor(0x00, 0x68, 0xDA), 0x419CFF),  // links: the link colour
    editorColor(QColor(0x1F, 0xA8, 0x3A), 0xE6A5FF),  // list markers: green
    editorColor(QColor(0xAF, 0x52, 0xDE), 0xE6A5FF),  // inline code, math and fences: purple
    editorColor(QColor(0x58, 0x56, 0xD6), 0xFFD177),  // indented arrows: indigo
};

static_assert(Indicators::code == Indicators::syntax + static_cast<int>(Syntax::code));

int indicator(Syntax syntax) { return Indicators::syntax + static_cast<int>(syntax); }

// Length in the component's UTF-8 of one UTF-16 unit; a surrogate pair counts with its high half.
int utf8Length(char16_t unit) {
    if (unit < 0x80) return 1;
    if (unit < 0x800) return 2;
    if (QChar::isHighSurrogate(unit)) return 4;
    if (QChar::isLowSurrogate(unit)) return 0;
    return 3;
}

}  // namespace

Highlighter::Highlighter(MultiCursorView& view) : view_(view) {
    for (size_t i = 0; i < colours.size(); ++i)
        view_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(indicator(Syntax(i))),
                            static_cast<long>(QsciScintillaBase::INDIC_TEXTFORE));
    recolor(view_.palette());
}

void Highlighter::recolor(const QPalette& palette) {
    for (size_t i = 0; i < colours.size(); ++i)
        view_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(indicator(Syntax(i))),
                            colours[i].resolve(palette));
}

void Highlighter::highlight() {
    if (view_.hasMarkedText()) return;
    const VisibleLines lines(view_, margin);
    if (lines.empty()) return;
    const qint64 start = view_.offsets().offset(lines.start());
    const qint64 end = view_.offsets().offset(lines.end());
    if (end - start >= limit) return;

    for (size_t i = 0; i < colours.size(); ++i) {
        view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                            static_cast<unsigned long>(indicator(Syntax(i))));
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(lines.start()),
                            static_cast<long>(lines.end() - lines.start()));
    }
    const QString string = view_.textIn({start, end - start});
    const EditorCore::TextView text = QtText::view(string);

    // Runs are in UTF-16 units and ascending: walk the units once, counting the component's bytes.
    qint64 position = lines.start();
    size_t unit = 0;
    const auto advanceTo = [&](int64_t offset) {
        for (; unit < static_cast<size_t>(offset); ++unit) position += utf8Length(text[unit]);
    };
    for (const EditorCore::Highlighting::Run& run : EditorCore::Highlighting::runs(text)) {
        advanceTo(run.range.location);
        const qint64 runStart = position;
        advanceTo(run.range.end());
        view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                            static_cast<unsigned long>(indicator(run.syntax)));
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(runStart),
                            static_cast<long>(position - runStart));
    }
}
