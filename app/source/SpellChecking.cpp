/*
 * Marks misspelled words with a Scintilla indicator and fills a context menu with replacements for
 * the word at an offset. A check clears the marks in the visible range, splits its text into words
 * and underlines those that are neither code nor accepted by the dictionary. Text and words are
 * counted in UTF-16 offsets but indicators in component positions, and `view_.offsets()` converts
 * between them. Verdicts are cached per word, and the menu path judges the word anew through that
 * cache instead of reading the underlines.
 */
#include "source/SpellChecking.h"

#include <EditorCore/Spelling.h>

#include <QMenu>

#include "shell/Localization.h"
#include "source/Highlighter.h"
#include "source/Indicators.h"
#include "source/MultiCursorView.h"
#include "source/QtText.h"
#include "source/SpellDictionary.h"
#include "source/VisibleLines.h"

using EditorCore::TextEdit;
using EditorCore::TextRange;

namespace {

constexpr int maximumSuggestions = 8;

}  // namespace

SpellChecking::SpellChecking(MultiCursorView& view) : view_(view) {
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicators::misspelled),
                        static_cast<long>(QsciScintillaBase::INDIC_SQUIGGLE));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(Indicators::misspelled),
                        QColor(0xFF, 0x3B, 0x30));
}

// Defined here because the header only forward-declares SpellDictionary, and unique_ptr needs the
// complete type to delete it.
SpellChecking::~SpellChecking() = default;

void SpellChecking::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The dictionary is made on the first enabling and kept when checking is turned off. isCorrect
    // and addSuggestions use it without a null test because both are reached only while `enabled_`
    // is true.
    if (enabled_ && !dictionary_) dictionary_ = std::make_unique<SpellDictionary>();
    if (enabled_)
        check();
    else
        clear();
}

// The cache key is the exact spelling, so "Word" and "word" are looked up separately.
bool SpellChecking::isCorrect(const QString& word) {
    const auto known = known_.constFind(word);
    if (known != known_.constEnd()) return *known;
    const bool correct = dictionary_->check(word);
    known_.insert(word, correct);
    return correct;
}

bool SpellChecking::isCode(qint64 position) const {
    // Code is coloured by the highlight pass, which runs before every check.
    return view_.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(Indicators::code),
                               static_cast<long>(position)) != 0;
}

// Covers the whole document, since scrolling can leave marks outside the lines now visible. The
// clear message acts on the current indicator, so that has to be selected first or another
// indicator would be erased.
void SpellChecking::clear() {
    view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicators::misspelled));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                        view_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

void SpellChecking::check() {
    if (!enabled_ || view_.hasMarkedText()) return;
    const VisibleLines lines(view_, Highlighter::margin);
    const qint64 start = view_.offsets().offset(lines.start());
    const qint64 end = view_.offsets().offset(lines.end());
    // This returns before the clearing below, so a range of Highlighter::limit or more UTF-16
    // units keeps the marks it had.
    if (lines.empty() || end - start >= Highlighter::limit) return;
    view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicators::misspelled));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(lines.start()),
                        static_cast<long>(lines.end() - lines.start()));
    const QString text = view_.textIn({start, end - start});
    for (const TextRange word : EditorCore::Spelling::words(QtText::view(text))) {
        // Word locations are relative to the fetched text: with `start` 100, a word at 4 of length
        // 5 spans offsets 104 to 109. Both ends are converted separately because bytes and units
        // differ: "naïve" is 5 units but 6 bytes.
        const qint64 from = view_.offsets().position(start + word.location);
        // The word's first position decides whether it is code, and code words never reach the
        // dictionary or the cache.
        if (isCode(from) || isCorrect(text.mid(word.location, word.length))) continue;
        const qint64 to = view_.offsets().position(start + word.end());
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from),
                            static_cast<long>(to - from));
    }
}

std::optional<TextRange> SpellChecking::misspelledWord(qint64 offset) {
    if (!enabled_) return std::nullopt;
    const long line = view_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                          static_cast<unsigned long>(view_.offsets().position(offset)));
    const qint64 lineStart = view_.offsets().offset(
        view_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const qint64 lineEnd = view_.offsets().offset(
        view_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    const QString text = view_.textIn({lineStart, lineEnd - lineStart});
    for (const TextRange word : EditorCore::Spelling::words(QtText::view(text))) {
        // Both ends count as inside, so a caret just behind the word still finds it: in a line
        // starting at 100, a word at 4 of length 5 matches offsets 104 to 109.
        if (offset < lineStart + word.location || offset > lineStart + word.end()) continue;
        if (isCode(view_.offsets().position(lineStart + word.location)) ||
            isCorrect(text.mid(word.location, word.length)))
            continue;
        return TextRange{lineStart + word.location, word.length};
    }
    return std::nullopt;
}

void SpellChecking::addSuggestions(QMenu& menu, qint64 offset) {
    const std::optional<TextRange> word = misspelledWord(offset);
    if (!word) return;
    // Taken before anything is inserted: each new action goes in front of this one, which keeps
    // the suggestions in order above the old entries. With an empty menu it is null, and
    // insertAction then appends.
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().constFirst();
    QStringList suggestions = dictionary_->suggestions(view_.textIn(*word));
    if (suggestions.size() > maximumSuggestions) suggestions.resize(maximumSuggestions);
    for (const QString& suggestion : suggestions) {
        auto* action = new QAction(suggestion, &menu);
        const TextRange range = *word;
        // The range and suggestion are captured by value because the action fires after this
        // function has returned. The caret lands behind the new word: a 5-unit suggestion for a
        // range at 10 puts it at 15.
        QObject::connect(action, &QAction::triggered, &view_, [this, range, suggestion] {
            const TextRange caret{range.location + suggestion.size(), 0};
            view_.apply({TextEdit(range, QtText::text(suggestion), caret)});
        });
        menu.insertAction(first, action);
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(Localization::text("No Guesses Found"), &menu);
        none->setEnabled(false);
        menu.insertAction(first, none);
    }
    menu.insertSeparator(first);
}
