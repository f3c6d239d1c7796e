/*
 * Keeps a fixed list of key chords, each with a phrase for what takes it. The list is built on
 * first use and shared by later calls; a lookup walks it in order and answers with the phrase of
 * the first equal chord.
 */
#include "shell/DesktopChords.h"

namespace {

QList<DesktopChords::Chord> makeList() {
    const QString unicodeEntry = QStringLiteral("Unicode entry of the IBus and fcitx5 input methods");
    const QString workspaces = QStringLiteral("switching workspaces in common desktops");
    const QString lockScreen = QStringLiteral("locking the screen in common desktops");
    const QString inputSwitch = QStringLiteral("switching the input method");
    const QString clipboard = QStringLiteral("the clipboard history of the fcitx5 input method");
    const QString terminal = QStringLiteral("opening a terminal in common desktops");
    const QString logOut = QStringLiteral("logging out");
    // The rows point at the phrases above, so chords taken by the same thing share one text; the
    // loop below copies it before the pointers expire.
    const std::pair<const char*, const QString*> chords[] = {
        {"Ctrl+Shift+U", &unicodeEntry}, {"Ctrl+Alt+Shift+U", &unicodeEntry},
        {"Ctrl+Alt+Up", &workspaces},    {"Ctrl+Alt+Down", &workspaces},
        {"Ctrl+Alt+Left", &workspaces},  {"Ctrl+Alt+Right", &workspaces},
        {"Ctrl+Alt+L", &lockScreen},     {"Meta+L", &lockScreen},
        {"Ctrl+Space", &inputSwitch},    {"Meta+Space", &inputSwitch},
        {"Ctrl+;", &clipboard},          {"Ctrl+Alt+T", &terminal},
        {"Ctrl+Alt+Del", &logOut},
    };
    QList<DesktopChords::Chord> list;
    // Portable text reads the same in every system language, so "Ctrl" and "Meta" are never looked
    // up under translated names.
    for (const auto& [keys, takenBy] : chords)
        list.append({QKeySequence::fromString(QString::fromLatin1(keys), QKeySequence::PortableText), *takenBy});
    return list;
}

}  // namespace

const QList<DesktopChords::Chord>& DesktopChords::all() {
    static const QList<Chord> list = makeList();
    return list;
}

std::optional<QString> DesktopChords::takenBy(const QKeySequence& keys) {
    // Whole sequences are compared: "Ctrl+K, Ctrl+Space" does not match the "Ctrl+Space" row.
    for (const Chord& chord : all())
        if (chord.keys == keys) return chord.takenBy;
    return std::nullopt;
}
