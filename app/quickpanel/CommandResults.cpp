/*
 * Ranks catalog commands against a typed query and turns them into panel rows. build() scores each
 * command, drops those without a score, sorts the rest and only then makes rows. With an empty
 * query the score is a position in a list of titles; otherwise it comes from a chord, a feedback
 * word, or a title or keyword match. The recent titles live in one process-wide list without a
 * lock: remember() changes it and build() reads it, so these calls belong on one thread.
 */
#include "quickpanel/CommandResults.h"

#include <EditorCore/QuickSearch.h>

#include <QAction>
#include <QHash>
#include <algorithm>
#include <array>

#include "platform/KeyNames.h"
#include "shell/CommandRegistry.h"
#include "shell/Localization.h"
#include "source/QtText.h"

namespace {

constexpr qsizetype recentLimit = 12;
constexpr int chordScore = 30000;
constexpr int feedbackScore = 15000;
constexpr int titleBonus = 2000;
constexpr int64_t strongTitle = 450;

// Keys for Localization::text, in display order. The localized title must equal the action's text
// exactly, ellipsis included; an entry that matches no action has no effect.
constexpr std::array featuredCommands{
    "Open Folder…",     "Quick Open…", "Keyboard Shortcuts…", "Command Palette…",
    "Go to Heading…",   "Go to Line…", "Find in Folder…",     "Duplicate Line or Selection",
    "Toggle Task Done", "Flowchart",   "Toggle Sidebar",
};

constexpr std::array featuredShortcuts{
    "Bold",
    "Italic",
    "Inline Code",
    "Link",
    "Insert Block…",
    "Duplicate Line or Selection",
    "Add Next Occurrence",
    "Select Line",
    "Move Lines Up",
    "Move Lines Down",
    "Toggle Task Done",
    "Toggle Task List",
    "Bulleted List",
    "Numbered List",
    "Indent",
    "Outdent",
    "Find and Replace…",
};

// Compared with the whole normalized query, so entries must be lower case and in composed form;
// "bug" alone does not match "bug report".
constexpr std::array feedbackWords{"feedback", "bug report", "제보", "피드백", "오류 제보", "개선 제안"};

struct CategorySymbol {
    const char* menu;
    const char* symbol;
};
// The count is written out: a further entry needs it raised, and a count too large would leave
// null pointers for symbol() to pass on.
constexpr std::array<CategorySymbol, 7> categorySymbols{{
    {"File", "folder"},
    {"Go", "arrow.turn.down.right"},
    {"View", "rectangle.split.2x1"},
    {"Selection", "selection.pin.in.out"},
    {"Format", "textformat"},
    {"Insert", "plus.square"},
    {"Lines", "text.alignleft"},
}};

QStringList& recentTitles() {
    static QStringList titles;
    return titles;
}

template <size_t size>
void appendLocalized(QStringList& list, const std::array<const char*, size>& titles) {
    for (const char* title : titles) list.append(Localization::text(title));
}

// Composing first makes letters typed in decomposed form, such as Hangul or accented ones, equal
// to their composed spelling.
QString normalized(const QString& text) { return text.normalized(QString::NormalizationForm_C).toLower(); }

bool isFeedback(const QAction& item) { return CommandRegistry::idOf(&item) == CommandId::sendFeedback; }

struct Scored {
    int64_t score;
    int index;
};

// No value means the command is not listed. The checks run from the most specific to the loosest,
// and the first that applies decides. `command.item` must not be null.
std::optional<int64_t> score(const MenuCommand& command, const QString& chord, const QString& query,
                             const std::optional<EditorCore::Text>& parsedChord, const QStringList& order) {
    const QAction& item = *command.item;
    if (query.isEmpty()) {
        const qsizetype at = order.indexOf(item.text());
        // The first title in the order gets 1000, the sixth 995, and an unlisted one 1. indexOf
        // finds the first occurrence, so a title that is both recent and featured keeps its
        // earlier place.
        return 1000 - (at < 0 ? 999 : at);
    }
    // A chord typed as shown here ("ctrl+shift+p") or in symbols ("⇧⌘p").
    if (!chord.isEmpty() && (normalized(chord) == query || normalized(KeyNames::render(chord)) == query))
        return chordScore;
    if (parsedChord) {
        if (QtText::view(chord) == *parsedChord) return chordScore;
        return std::nullopt;  // a query that reads as a chord lists only the commands bound to it
    }
    if (isFeedback(item) && std::find(feedbackWords.begin(), feedbackWords.end(), query) != feedbackWords.end())
        return feedbackScore;
    const std::optional<int64_t> title =
        EditorCore::QuickSearch::score(QtText::view(query), QtText::view(command.titleKey));
    // A title scoring 450 is returned as 2450. A weaker one is dropped and the keywords alone
    // decide, so without a keyword match the command is left out.
    if (title && *title >= strongTitle) return *title + titleBonus;
    return EditorCore::QuickSearch::score(QtText::view(query), QtText::view(command.keywords));
}

}  // namespace

QList<QuickResult> CommandResults::build(const QList<MenuCommand>& catalog, QuickMode mode, const QString& text,
                                         const Unavailable& unavailable) {
    QStringList order;
    if (mode == QuickMode::shortcuts) {
        appendLocalized(order, featuredShortcuts);
    } else {
        order = recentTitles();
    }
    // Titles already in the order may be appended again: in shortcuts mode "Toggle Task Done"
    // counts at its place among the shortcuts, index 10, for a score of 990.
    appendLocalized(order, featuredCommands);
    const QString query = normalized(text);
    const std::optional<EditorCore::Text> parsedChord =
        EditorCore::QuickSearch::shortcut(QtText::view(query), EditorCore::KeyNames::pc);

    std::vector<Scored> scored;
    // Indexed by catalog position, not by rank, so each row still finds its chord after the sort.
    std::vector<QString> chords(size_t(catalog.size()));
    for (int index = 0; index < catalog.size(); ++index) {
        const MenuCommand& command = catalog[index];
        if (!command.item) continue;
        const QString chord = MenuCommand::shortcut(command.item);
        if (mode == QuickMode::shortcuts && chord.isEmpty()) continue;
        if (const std::optional<int64_t> value = score(command, chord, query, parsedChord, order)) {
            scored.push_back({*value, index});
            chords[size_t(index)] = chord;
        }
    }
    // Stable, so equal scores stay in catalog order; with an empty query that covers all the
    // unlisted commands, which share the score 1.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });

    QList<QuickResult> rows;
    rows.reserve(qsizetype(scored.size()));
    QHash<QString, QString> symbols;  // by category: a handful of menus for a hundred rows
    for (const Scored& each : scored) {
        const MenuCommand& command = catalog[each.index];
        auto known = symbols.constFind(command.category);
        if (known == symbols.cend()) known = symbols.insert(command.category, symbol(command.category));
        // `unavailable` may be an empty function, and calling that would throw; without one every
        // row is enabled.
        const std::optional<QString> reason = unavailable ? unavailable(*command.item) : std::nullopt;
        rows.append(QuickResult{command.item->text(), reason && !reason->isEmpty() ? *reason : command.category, *known,
                                chords[size_t(each.index)], QuickResult::Menu{command}, !reason});
    }
    return rows;
}

const QStringList& CommandResults::recent() { return recentTitles(); }

// Removing before prepending moves a known title to the front: with A, B, C remembered, C gives C,
// A, B. The title must be the action's text, since build() looks it up by that.
void CommandResults::remember(const QString& title) {
    QStringList& titles = recentTitles();
    titles.removeAll(title);
    titles.prepend(title);
    while (titles.size() > recentLimit) titles.removeLast();
}

void CommandResults::forgetRecent() { recentTitles().clear(); }

// Compares localized titles, so `category` has to be in the language Localization answers in now.
// A menu without an entry gets the general "command" icon.
QString CommandResults::symbol(const QString& category) {
    for (const CategorySymbol& each : categorySymbols)
        if (category == Localization::text(each.menu)) return QString::fromLatin1(each.symbol);
    return QStringLiteral("command");
}
