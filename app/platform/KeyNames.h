#pragma once

#include <QString>

// How this platform names keys.
class KeyNames {
public:
    // A canonical chord ("⇧⌘P", "⌥⌘↑", "⌃/") in the words a person sees here ("Ctrl+Shift+P", "Ctrl+Alt+Up",
    // "Super+/"): Command is the Ctrl key, Option is Alt, Control is Super.
    static QString render(const QString& chord);
};
