/*
 * Maps the localized title of a command to the short text for its keycap. captions() builds the
 * map once, on its first call, by localizing both sides of an English table and adding the six
 * headings. The result is kept in a static, so it stays in the language in force at that first
 * call. shown() turns one English caption into the text to display and can be used alone.
 */
#include "quickpanel/KeyCaptions.h"

#include <QCoreApplication>
#include <array>

#include "shell/Localization.h"

namespace KeyCaptions {
namespace {

struct Caption {
    const char* title;
    const char* caption;
};

constexpr std::array<Caption, 37> table{{
    {"Bold", "Bold"},
    {"Italic", "Italic"},
    {"Inline Code", "Code"},
    {"Link", "Link"},
    {"Insert Block…", "Block"},
    {"Select Line", "Line"},
    {"Add Next Occurrence", "Next"},
    {"Select All Occurrences", "All"},
    {"Duplicate Line or Selection", "Dup."},
    {"Join Lines", "Join"},
    {"Delete Lines", "Delete"},
    {"Outdent", "Out"},
    {"Indent", "In"},
    {"Insert Line Above", "Above"},
    {"Insert Line Below", "Below"},
    {"Find…", "Find"},
    {"Find and Replace…", "Replace"},
    {"Quick Open…", "Open"},
    {"Command Palette…", "Cmds"},
    {"Toggle Task Done", "Done"},
    {"Toggle Task List", "Tasks"},
    {"Bulleted List", "List"},
    {"Numbered List", "1. 2."},
    {"Block Quote", "Quote"},
    {"Inline Math", "Math"},
    {"Strikethrough", "Strike"},
    {"Image", "Image"},
    {"Move Lines Up", "Up"},
    {"Move Lines Down", "Down"},
    {"Paste URL as Link", "URL"},
    {"Keyboard Shortcuts…", "Help"},
    {"Undo", "Undo"},
    {"Redo", "Redo"},
    {"Save…", "Save"},
    {"Source", "Edit"},
    {"Side by Side", "Split"},
    {"Reading", "Read"},
}};

}  // namespace

// translate() hands back its source text when it has no translation, so an unchanged result counts
// as none and the ordinary translations are asked. A keycap translation spelled like the English
// takes that path too.
QString shown(const char* caption) {
    QString translated = QCoreApplication::translate(context, caption);
    if (translated != QString::fromUtf8(caption)) return translated;
    return Localization::text(caption);
}

const QHash<QString, QString>& captions() {
    static const QHash<QString, QString> made = [] {
        QHash<QString, QString> result;
        for (const Caption& each : table) result.insert(Localization::text(each.title), shown(each.caption));
        // The number goes in before the lookup: "Heading 3" is translated as a whole and maps to
        // "H3", which is the same in every language.
        for (int level = 1; level <= 6; ++level)
            result.insert(Localization::text(QStringLiteral("Heading %1").arg(level)),
                          QStringLiteral("H%1").arg(level));
        return result;
    }();
    return made;
}

}  // namespace KeyCaptions
