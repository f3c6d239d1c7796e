/*
 * Turns the menus' items into entries the palette can search. For each item that is kept, it
 * gathers the title, the menu's title, their English and Korean forms, synonyms and the words of
 * the shortcut into one normalised string. The menus must already carry the English and shown
 * titles and the command ids, since everything is read from those.
 */
#include "shell/MenuCommand.h"

#include <QAction>
#include <QHash>
#include <QMenu>

#include "platform/KeyNames.h"
#include "shell/CommandRegistry.h"
#include "shell/KeyEquivalent.h"
#include "shell/KoreanTitles.h"
#include "shell/Localization.h"

namespace {

// Items the palette never offers: leaving the application and arranging all its windows.
bool isExcluded(CommandId id) { return id == CommandId::quit || id == CommandId::bringAllToFront; }

// Keyed by the exact English title, including the "…" character. Renaming a command without
// changing its key here drops its synonyms without any error.
const QHash<QString, QString>& synonyms() {
    static const QHash<QString, QString> table{
        {"About Quillory", "퀼로리 앱 정보 버전 version"},
        {"Command Palette…", "quick command launcher 퀵커맨드 빠른 명령 명령어"},
        {"Keyboard Shortcuts…",
         "help keys cheatsheet keymap key map keyboard layout 키보드 도움말 단축어 키맵 키 배치"},
        {"Send Feedback…", "feedback portal request bug report 제안 건의 피드백 버그 오류 신고 개선점 제보"},
        {"Draft Feedback…", "request bug report template 피드백 양식 개선점 제안 오류 버그 제보 초안"},
        {"Quick Open…", "goto anything find file 파일 검색"},
        {"Go to Heading…", "symbols outline 목차"},
        {"Toggle Sidebar", "explorer files folder 트리 탐색기"},
        {"Toggle Task Done", "checkbox todo 할 일 체크박스 완료"},
        {"Duplicate Line or Selection", "copy lines 줄 복사"},
        {"Strikethrough", "strike through 취소선"},
        {"Side by Side", "split preview live 미리보기 분할"},
        {"Reading", "preview viewer 미리보기 뷰어"},
        {"Flowchart", "mermaid diagram 다이어그램 순서도"},
        {"Sequence Diagram", "mermaid 시퀀스"},
        {"State Diagram", "mermaid 상태"},
        {"Pie Chart", "mermaid 파이"},
        {"Equation", "latex katex formula 수학"},
        {"Print Preview / Save PDF…", "export 내보내기"},
        {"Add Next Occurrence", "multi cursor multiple select 멀티 커서 다중 선택"},
        {"Select All Occurrences", "multi cursor multiple select 멀티 커서 다중 선택"},
    };
    return table;
}

// The words a chord can be searched by: the role names and this platform's key names.
QString shortcutWords(QString chord) {
    // The spaces keep neighbouring words apart: "⇧⌘P" yields "shift", "cmd", "command", "ctrl",
    // "control" and "P". No replacement contains a symbol, so the order of these lines does not
    // matter.
    chord.replace(u'⌘', " cmd command ctrl control ");
    chord.replace(u'⇧', " shift ");
    chord.replace(u'⌥', " alt option ");
    chord.replace(u'⌃', " super meta win ");
    return chord;
}

// Composing first lets Korean typed as separate jamo match: U+1112 U+1161 U+11AB becomes U+D55C. A
// query must be normalised in the same way to match.
QString normalized(const QString& text) { return text.normalized(QString::NormalizationForm_C).toLower(); }

QString englishTitle(const QAction* item) {
    const QString title = item->property("englishTitle").toString();
    return title.isEmpty() ? item->text() : title;
}

}  // namespace

// The action is held through a QPointer, which turns null when the action is destroyed, so check
// it before use; the copied texts remain.
MenuCommand::MenuCommand(QAction* item, const QString& category)
    : item(item), category(category), titleKey(normalized(item->text())) {
    const QString chord = shortcut(item);
    // The menu's title comes in as shown and has to be traced back to English. The item passes its
    // English title, which stays exact even where two commands share one Korean title.
    QStringList words{aliases(category), aliases(englishTitle(item)), chord, shortcutWords(chord)};
    // Splits the platform's key names at "+" so that each can be found as a word of its own.
    if (!chord.isEmpty()) words.append(KeyNames::render(chord).replace(u'+', u' '));
    keywords = normalized(words.join(u' '));
}

QList<MenuCommand> MenuCommand::collect(const QList<QMenu*>& menuBar) {
    QList<MenuCommand> commands;
    for (QMenu* menu : menuBar) {
        for (QAction* item : menu->actions()) {
            const std::optional<CommandId> id = CommandRegistry::idOf(item);
            // The order matters: the id is tested for presence before it is read. Testing
            // item->menu() drops the entries that open a submenu, and with them everything inside.
            if (item->isSeparator() || item->menu() || !id || isExcluded(*id)) continue;
            // Takes the shown title because the menu's own title holds the mnemonic mark.
            commands.append(MenuCommand(item, menu->property("shownTitle").toString()));
        }
    }
    return commands;
}

QString MenuCommand::shortcut(const QAction* item) { return KeyEquivalent::of(item).chord(); }

QString MenuCommand::aliases(const QString& title) {
    // A Korean title leads back through the Korean table; a title of another interface language through the one
    // lookup that translated it.
    const auto korean = KoreanTitles::englishTitles().constFind(title);
    const QString english = korean != KoreanTitles::englishTitles().cend() ? *korean : Localization::english(title);
    // A missing entry yields an empty string, so a title without a translation or synonyms still
    // returns its English text, followed by spaces.
    return english + u' ' + KoreanTitles::translations().value(english) + u' ' + synonyms().value(english);
}
