/*
 * Maps a quick panel mode to its fixed texts and works out which mode answers a typed query. The
 * title, symbol and prompt lookups read one table, which fromTitle searches in reverse. answering
 * passes the first character to prefixMode, and nothing is stored between calls.
 */
#include "quickpanel/QuickModes.h"

#include <array>

#include "quickpanel/TextBoundaries.h"
#include "shell/Localization.h"

namespace QuickModes {
namespace {

struct Description {
    QuickMode mode;
    const char* title;
    const char* symbol;
    const char* prompt;
};

// describe uses the mode's numeric value as the index, so the rows must stand in the order of
// QuickMode's values; a row moved alone would give two modes each other's texts.
constexpr std::array<Description, 6> modes{{
    {QuickMode::commands, "Command Palette", "command", "Search commands…"},
    {QuickMode::shortcuts, "Keyboard Shortcuts", "keyboard", "Search actions or shortcuts…"},
    {QuickMode::files, "Quick Open", "doc.text.magnifyingglass", "File name, path, @heading, :line or >command…"},
    {QuickMode::headings, "Go to Heading", "list.bullet.indent", "Search headings…"},
    {QuickMode::lines, "Go to Line", "number", "Enter a line number…"},
    {QuickMode::contents, "Find in Folder", "text.magnifyingglass", "Search text in this folder…"},
}};

const Description& describe(QuickMode mode) { return modes[static_cast<size_t>(mode)]; }

std::optional<QuickMode> prefixMode(QChar prefix) {
    switch (prefix.unicode()) {
        case u'>':
            return QuickMode::commands;
        case u'@':
            return QuickMode::headings;
        case u':':
            return QuickMode::lines;
        case u'#':
            return QuickMode::contents;
        default:
            return std::nullopt;
    }
}

}  // namespace

const char* title(QuickMode mode) { return describe(mode).title; }

const char* symbol(QuickMode mode) { return describe(mode).symbol; }

const char* prompt(QuickMode mode) { return describe(mode).prompt; }

// Compares with the English titles, case included, so a localized title finds nothing.
std::optional<QuickMode> fromTitle(const QString& title) {
    for (const Description& each : modes)
        if (title == QLatin1String(each.title)) return each.mode;
    return std::nullopt;
}

QString footerHint(QuickMode mode) {
    const char* hint = mode == QuickMode::shortcuts ? "↑ ↓  Explore      %1  Run      F2  Change      Esc  Close"
                                                    : "↑ ↓  Navigate      %1  Run      Esc  Close";
    // The key as it is printed on the keyboard and labelled on the panel's keyboard map.
    return Localization::text(hint).arg(QStringLiteral("Enter"));
}

Answer answering(QuickMode panelMode, const QString& query) {
    Answer answer{panelMode, query.trimmed()};
    if (panelMode != QuickMode::files && panelMode != QuickMode::commands) return answer;
    // A sign counts as a prefix only when it is a whole character by itself. In Quick Open " >
    // save " is trimmed to "> save", its first character selects commands, and "save" is left to
    // search with.
    if (answer.text.isEmpty() || TextBoundaries::firstCharacterLength(answer.text) != 1) return answer;
    if (const std::optional<QuickMode> mode = prefixMode(answer.text.front())) {
        answer.mode = *mode;
        answer.text = TextBoundaries::trimmedOfSpaces(QStringView(answer.text).mid(1));
    }
    return answer;
}

}  // namespace QuickModes
