#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>

// Chords that common Linux desktops and input methods take before any application sees them. No default chord
// uses one, and choosing one for a command warns.
class DesktopChords {
public:
    struct Chord {
        QKeySequence keys;
        QString takenBy;  // English; shown through Localization
    };

    static const QList<Chord>& all();
    // What takes `keys`, when something does.
    static std::optional<QString> takenBy(const QKeySequence& keys);
};
