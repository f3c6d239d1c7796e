#include "source/Highlighter.h"

#include <unicode/regex.h>

#include <QtGlobal>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "source/EditorColor.h"
#include "source/Indicators.h"
#include "source/MultiCursorView.h"
#include "source/VisibleLines.h"

namespace {

struct Row {
    int role;  // index of the row's colour in `roles`
    const char16_t* pattern;
};

// Colours, one indicator each; rows sharing a colour share an indicator.
const std::array<EditorColor, 6> roles{
    editorColor(QColor(0x00, 0x7A, 0xFF), 0xFF851C),  // headings: blue
    editorColor(QColor(0x58, 0x56, 0xD6), 0x5E5CE6),  // strong emphasis: indigo
    editorColor(QColor(0x00, 0x68, 0xDA), 0x419CFF),  // links: the link colour
    editorColor(QColor(0x1F, 0xA8, 0x3A), 0xE6A5FF),  // list markers: green
    editorColor(QColor(0xAF, 0x52, 0xDE), 0xE6A5FF),  // inline code, math and fences: purple
    editorColor(QColor(0x58, 0x56, 0xD6), 0xFFD177),  // indented arrows: indigo
};

// In order: where matches overlap, a later row wins.
const std::array<Row, 7> rows{{
    {0, u"(?m)^ {0,3}#{1,6}[ \\t]+.*$"},
    {1, u"(\\*\\*|__)(.+?)\\1"},
    {2, u"\\[[^\\]\\r\\n]*\\]\\([^\\)\\r\\n]+\\)"},
    {3, u"(?m)^ *(?:[-*+]|\\d+[.)]) +(?:\\[[ xX]\\])?"},
    {4, u"`[^`\\n]+`|\\$[^$\\n]+\\$"},
    {4, u"(?m)^ *(?:`{3,}|~{3,}).*$"},
    {5, u"(?m)^ +.*(?:-->|->>).*$"},
}};

const std::vector<std::unique_ptr<icu::RegexPattern>>& patterns() {
    static const std::vector<std::unique_ptr<icu::RegexPattern>> compiled = [] {
        std::vector<std::unique_ptr<icu::RegexPattern>> all;
        for (const Row& row : rows) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError error;
            all.emplace_back(icu::RegexPattern::compile(icu::UnicodeString(row.pattern), 0, error, status));
            if (U_FAILURE(status)) qFatal("highlight pattern does not compile");
        }
        return all;
    }();
    return compiled;
}

int utf8Length(const QChar* text, qsizetype at) {
    const char16_t u = text[at].unicode();
    if (u < 0x80) return 1;
    if (u < 0x800) return 2;
    if (QChar::isHighSurrogate(u)) return 4;
    if (QChar::isLowSurrogate(u)) return 0;  // counted with its high half
    return 3;
}

}  // namespace

Highlighter::Highlighter(MultiCursorView& view) : view_(view) {
    for (size_t i = 0; i < roles.size(); ++i) {
        const int indicator = Indicators::syntax + static_cast<int>(i);
        view_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(indicator),
                            static_cast<long>(QsciScintillaBase::INDIC_TEXTFORE));
    }
    recolor(view_.palette());
}

void Highlighter::recolor(const QPalette& palette) {
    for (size_t i = 0; i < roles.size(); ++i)
        view_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE,
                            static_cast<unsigned long>(Indicators::syntax + static_cast<int>(i)),
                            roles[i].resolve(palette));
}

void Highlighter::highlight() {
    if (view_.hasMarkedText()) return;
    const VisibleLines lines(view_, margin);
    if (lines.empty()) return;
    const qint64 start = view_.offsets().offset(lines.start());
    const qint64 end = view_.offsets().offset(lines.end());
    if (end - start >= limit) return;

    for (size_t i = 0; i < roles.size(); ++i) {
        view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                            static_cast<unsigned long>(Indicators::syntax + static_cast<int>(i)));
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(lines.start()),
                            static_cast<long>(lines.end() - lines.start()));
    }
    const QString text = view_.textIn({start, end - start});
    if (text.isEmpty()) return;

    // The colour of every unit, later rows overwriting earlier ones; -1 is uncoloured.
    std::vector<signed char> colour(static_cast<size_t>(text.size()), -1);
    const icu::UnicodeString subject(false, reinterpret_cast<const UChar*>(text.utf16()),
                                     static_cast<int32_t>(text.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(patterns()[r]->matcher(subject, status));
        while (U_SUCCESS(status) && matcher->find(status)) {
            const int32_t from = matcher->start(status);
            const int32_t to = matcher->end(status);
            if (U_FAILURE(status)) break;
            std::fill(colour.begin() + from, colour.begin() + to, static_cast<signed char>(rows[r].role));
        }
    }

    // One indicator fill per run of one colour, walking UTF-16 units and component bytes together.
    const QChar* units = text.constData();
    qint64 position = lines.start();
    qsizetype i = 0;
    while (i < text.size()) {
        const signed char role = colour[static_cast<size_t>(i)];
        const qint64 runStart = position;
        while (i < text.size() && colour[static_cast<size_t>(i)] == role) position += utf8Length(units, i++);
        if (role < 0) continue;
        view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                            static_cast<unsigned long>(Indicators::syntax + role));
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(runStart),
                            static_cast<long>(position - runStart));
    }
}
