/*
 * Turns editor commands into edits, selections and jumps on one EditorEditing. The commands that
 * edit or select take the text as a QString, let EditorCore compute edits or ranges from a view of
 * it, and hand the result back through apply, replace, type or select. Headings, tasks and
 * statistics go through revision caches instead, whose callbacks make the jump or show the alert.
 */
#include "window/TextCommands.h"

#include <EditorCore/Conversion.h>
#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/SelectionCommands.h>
#include <EditorCore/Templates.h>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "shell/Alerts.h"
#include "shell/Block.h"
#include "shell/Localization.h"
#include "source/QtText.h"
#include "window/EditorEditing.h"

using EditorCore::TextEdit;
using EditorCore::TextRange;
using EditorCore::TextView;
namespace Selection = EditorCore::SelectionCommands;

namespace {
// "%ld" placeholders filled in order, as the string table writes them.
QString withNumbers(QString format, std::initializer_list<qint64> numbers) {
    // The search resumes behind the digits just written. Numbers beyond the last placeholder are
    // dropped, and placeholders beyond the last number stay in the text.
    qsizetype from = 0;
    for (const qint64 number : numbers) {
        const qsizetype at = format.indexOf(QLatin1String("%ld"), from);
        if (at < 0) break;
        const QString digits = QString::number(number);
        format.replace(at, 3, digits);
        from = at + digits.size();
    }
    return format;
}

std::vector<qint64> headingOffsets(const std::vector<EditorCore::Heading>& headings) {
    std::vector<qint64> offsets;
    offsets.reserve(headings.size());
    for (const EditorCore::Heading& heading : headings) offsets.push_back(heading.offset);
    return offsets;
}

// int64_t and qint64 can be distinct types of the same width, so the vector is rebuilt element by
// element.
std::vector<qint64> uncheckedTasks(TextView text) {
    const std::vector<int64_t> tasks = EditorCore::Markdown::uncheckedTasks(text);
    return {tasks.begin(), tasks.end()};
}

}  // namespace

TextCommands::TextCommands(EditorEditing& editing)
    : editing_(editing),
      headings_(editing, &EditorCore::Markdown::headings),
      tasks_(editing, &uncheckedTasks),
      statistics_(editing, &EditorCore::DocumentStatistics::of) {}

void TextCommands::changeLines(EditorCore::LineAction action) {
    editing_.focusSource();
    const QString string = editing_.string();
    editing_.apply(EditorCore::Editing::changes(action, QtText::view(string), editing_.editingRanges()));
}

void TextCommands::wrap(const QString& left, const QString& right) {
    editing_.focusSource();
    const QString string = editing_.string();
    // The edits are all computed against the same unedited text and applied in one call, so no
    // range is shifted here for markers added at another.
    std::vector<TextEdit> edits;
    for (const TextRange& range : editing_.editingRanges())
        edits.push_back(
            EditorCore::Editing::wrap(QtText::view(string), range, QtText::view(left), QtText::view(right)));
    editing_.apply(edits);
}

void TextCommands::insertLines(const QString& string) {
    editing_.focusSource();
    QString typed = string;
    // `string` should hold bare line feeds: a carriage return already in it is kept, so "\r\n"
    // would become "\r\r\n" where the document's newline is "\r\n".
    typed.replace(u'\n', QtText::string(EditorCore::Markdown::newline(QtText::view(editing_.string()))));
    editing_.type(typed);
}

void TextCommands::insertDate(const QString& format) {
    // The C locale writes Western digits and fixed names whatever the user's language.
    insertLines(QLocale::c().toString(QDateTime::currentDateTime(), format));
}

void TextCommands::convert(Conversion conversion) {
    editing_.focusSource();
    const QString string = editing_.string();
    const TextRange selected = editing_.selection();
    // The word must be selected before editingRanges() is read below, because the conversion works
    // on those ranges. With no word around the caret they are passed on as they are.
    if (selected.length == 0) {
        if (const auto word = Selection::wordAround(QtText::view(string), selected.location))
            editing_.select({*word}, *word);
    }
    editing_.apply(EditorCore::Conversions::convert(QtText::view(string), editing_.editingRanges(), conversion));
}

void TextCommands::select(EditorAction::Kind kind) {
    using Kind = EditorAction::Kind;
    editing_.focusSource();
    // Held in a named variable so that the text outlives `view`, which the cases below read from.
    const QString string = editing_.string();
    const TextView view = QtText::view(string);
    const TextRange selected = editing_.selection();
    // Gives false and leaves the selection alone when no word is found, which allMatches uses to
    // stop.
    const auto selectWord = [&] {
        const auto word = Selection::wordAround(view, selected.location);
        if (word) editing_.select({*word}, *word);
        return word.has_value();
    };
    switch (kind) {
        case Kind::selectLine:
            if (const auto lines = Selection::selectLine(view, selected)) editing_.select({*lines}, {lines->end(), 0});
            return;
        case Kind::selectWord: {
            // Both ends grow to the edges of the words they touch.
            const auto first = Selection::wordAround(view, selected.location);
            // Looks at the last selected character, not the position behind it. An empty selection
            // has no such character, so the first word serves for both ends.
            const auto last = selected.length > 0 ? Selection::wordAround(view, selected.end() - 1) : first;
            // min and max let the selection grow but not shrink: with words at 4 to 9 and 10 to
            // 15, a selection from 6 to 12 becomes 4 to 15. An end without a word stays where it
            // is.
            const qint64 start = std::min(first ? first->location : selected.location, selected.location);
            const qint64 end = std::max(last ? last->end() : selected.end(), selected.end());
            editing_.select({{start, end - start}}, {start, end - start});
            return;
        }
        case Kind::selectParagraph:
            editing_.select({Selection::selectParagraph(view, selected)}, selected);
            return;
        case Kind::nextMatch:
            // From a bare caret the command selects the word; repeated, it finds that word
            // selected and looks for the next match.
            if (selected.length == 0) {
                selectWord();
            } else if (const auto match = Selection::nextMatch(view, editing_.editingRanges())) {
                editing_.select(match->ranges, match->added);
            }
            return;
        case Kind::allMatches: {
            // selectWord() changes the selection, so the ranges are read after it; the first of
            // them is the text to look for.
            if (selected.length == 0 && !selectWord()) return;
            const std::vector<TextRange> matches = Selection::allMatches(view, editing_.editingRanges().front());
            // The selection is read again because `selected` may still be the empty one from
            // before selectWord().
            if (!matches.empty()) editing_.select(matches, editing_.selection());
            return;
        }
        case Kind::clearCursors:
            editing_.select({{selected.end(), 0}}, {selected.end(), 0});
            return;
        case Kind::splitCursors: {
            const std::vector<TextRange> lines = Selection::splitIntoLines(view, selected);
            if (!lines.empty()) editing_.select(lines, selected);
            return;
        }
        default:
            return;
    }
}

void TextCommands::navigate(bool headings, bool forward) {
    if (headings) {
        // The callback may run later, so the caret is read in jumpFromCaret() once the result is
        // in, not here.
        headings_.with([this, forward](const std::vector<EditorCore::Heading>& all) {
            jumpFromCaret(headingOffsets(all), forward);
        });
    } else {
        tasks_.with([this, forward](const std::vector<qint64>& tasks) { jumpFromCaret(tasks, forward); });
    }
}

void TextCommands::jumpFromCaret(const std::vector<qint64>& positions, bool forward) {
    if (positions.empty()) {
        Alerts::beep();
        return;
    }
    const qint64 here = editing_.lineStart(editing_.selection().location);
    qint64 target = 0;
    // upper_bound passes over a position on the caret's own line, while lower_bound stops at it so
    // that the one before is taken. With positions 0, 40 and 90 and the caret's line at 40,
    // forward goes to 90 and backward to 0; forward from 90 wraps to 0.
    if (forward) {
        const auto next = std::upper_bound(positions.begin(), positions.end(), here);
        target = next == positions.end() ? positions.front() : *next;
    } else {
        const auto next = std::lower_bound(positions.begin(), positions.end(), here);
        target = next == positions.begin() ? positions.back() : *(next - 1);
    }
    editing_.jump(target);
}

void TextCommands::withHeadings(std::function<void(const std::vector<EditorCore::Heading>&)> ready) {
    headings_.with(std::move(ready));
}

void TextCommands::insertBlock(int index) {
    const QList<Block>& blocks = Block::all();
    if (index < 0 || index >= blocks.size()) return;
    const Block& block = blocks[index];
    const QString string = editing_.string();
    const std::optional<TextEdit> insertion = EditorCore::Templates::insertion(
        QtText::view(string), editing_.selection(), QtText::view(block.text), QtText::view(block.selection));
    // Decided before the focus moves, so a block that cannot be inserted leaves the focus where it
    // was.
    if (!insertion) return;
    editing_.focusSource();
    editing_.replace(insertion->range, QtText::string(insertion->replacement), insertion->selection);
}

void TextCommands::pasteLink() {
    const QString copied = QGuiApplication::clipboard()->text().trimmed();
    // Strict mode refuses malformed text instead of repairing it, yet a plain word such as "notes"
    // still parses as a relative address. It has no scheme, so the scheme test turns it down.
    const QUrl url(copied, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool usable =
        !copied.isEmpty() && url.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
    if (!usable) {
        Alerts::beep();
        return;
    }
    // Fully encoded, the address cannot close the angle brackets around it.
    wrap(QStringLiteral("["), QStringLiteral("](<") + url.toString(QUrl::FullyEncoded) + QStringLiteral(">)"));
}

void TextCommands::showStatistics(QWidget* parent) {
    // The callback can run after the parent widget is destroyed; the QPointer then yields null
    // instead of a dangling pointer.
    statistics_.with([parent = QPointer<QWidget>(parent)](const EditorCore::DocumentStatistics& statistics) {
        Alerts::showInformation(parent, Localization::text("Document Statistics"),
                                withNumbers(Localization::text("%ld words  ·  %ld characters  ·  %ld lines"),
                                            {statistics.words, statistics.characters, statistics.lines}));
    });
}
