#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The keyboard the shortcut map draws: a PC keyboard's five rows, each 15 units wide. A key stands for a chord
// key in symbol form (the modifier roles: Ctrl is ⌘, Super is ⌃, Alt is ⌥), and is labelled in this platform's
// words.
namespace KeyboardLayout {

struct Key {
    QString key;    // what the key adds to a chord: "B", "↩", "⌘"; " " for the space bar
    QString label;  // English; shown localized (empty: nothing drawn)
    double width;   // in key units
};

constexpr int rowCount = 5;
const std::array<std::vector<Key>, rowCount>& rows();
bool isModifier(const QString& key);

// Two points between keys and rows, four from 144 points high.
int gap(int height);
// The frame of every key of every row for a map of `size`: rows span the full width, gaps between keys and rows.
std::array<std::vector<QRect>, rowCount> frames(QSize size);

// The size to draw a text that is `width` wide at `size` on a key `keyWidth` wide: shrunk to fit, never below
// 8; none when it does not fit even then.
std::optional<double> fittedSize(double width, double size, double keyWidth);

}  // namespace KeyboardLayout
