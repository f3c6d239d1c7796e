/*
 * Describes the keys as rows of symbols with relative widths and turns them into pixel rectangles
 * for a map of a given size. The table is made once and shared; frames() walks it in order, so
 * rectangle i of row r belongs to key i of that row. Positions are rounded from exact running
 * edges, so rounding errors don't add up along a row or down the map. fittedSize() doesn't use the
 * table: it scales a text to one key.
 */
#include "quickpanel/KeyboardLayout.h"

#include <cmath>

namespace KeyboardLayout {
namespace {

constexpr double minimumTextSize = 8;

std::vector<Key> letters(const char16_t* keys) {
    std::vector<Key> row;
    for (const char16_t* key = keys; *key; ++key) row.push_back({QString(QChar(*key)), QString(QChar(*key)), 1});
    return row;
}

// Each row has to add up to 15 units for a unit to be equally wide in all of them: the second is
// 1.5 + 12 × 1 + 1.5. The modifiers on both sides share one key value, so a key value can occur
// twice.
std::array<std::vector<Key>, rowCount> makeRows() {
    std::array<std::vector<Key>, rowCount> made;
    made[0] = letters(u"`1234567890-=");
    made[0].push_back({QStringLiteral("⌫"), QStringLiteral("Backspace"), 2});
    made[1] = {{QStringLiteral("⇥"), QStringLiteral("Tab"), 1.5}};
    for (const Key& key : letters(u"QWERTYUIOP[]")) made[1].push_back(key);
    made[1].push_back({QStringLiteral("\\"), QStringLiteral("\\"), 1.5});
    made[2] = {{QStringLiteral("⇪"), QStringLiteral("Caps Lock"), 1.75}};
    for (const Key& key : letters(u"ASDFGHJKL;'")) made[2].push_back(key);
    made[2].push_back({QStringLiteral("↩"), QStringLiteral("Enter"), 2.25});
    made[3] = {{QStringLiteral("⇧"), QStringLiteral("Shift"), 2.25}};
    for (const Key& key : letters(u"ZXCVBNM,./")) made[3].push_back(key);
    made[3].push_back({QStringLiteral("⇧"), QStringLiteral("Shift"), 2.75});
    made[4] = {
        {QStringLiteral("⌘"), QStringLiteral("Ctrl"), 1.25}, {QStringLiteral("⌃"), QStringLiteral("Super"), 1.25},
        {QStringLiteral("⌥"), QStringLiteral("Alt"), 1.25},  {QStringLiteral(" "), QString(), 4.25},
        {QStringLiteral("⌥"), QStringLiteral("Alt"), 1},     {QStringLiteral("⌃"), QStringLiteral("Super"), 1},
        {QStringLiteral("⌘"), QStringLiteral("Ctrl"), 1},    {QStringLiteral("←"), QStringLiteral("←"), 1},
        {QStringLiteral("↑"), QStringLiteral("↑"), 1},       {QStringLiteral("↓"), QStringLiteral("↓"), 1},
        {QStringLiteral("→"), QStringLiteral("→"), 1},
    };
    return made;
}

int rounded(double value) { return int(std::round(value)); }  // halves away from zero

}  // namespace

const std::array<std::vector<Key>, rowCount>& rows() {
    static const std::array<std::vector<Key>, rowCount> table = makeRows();
    return table;
}

bool isModifier(const QString& key) { return key == u"⌃" || key == u"⌥" || key == u"⇧" || key == u"⌘"; }

int gap(int height) { return height < 144 ? 2 : 4; }

std::array<std::vector<QRect>, rowCount> frames(QSize size) {
    std::array<std::vector<QRect>, rowCount> result;
    const int g = gap(size.height());
    // The gap is added to the height because the last row has none below it. At height 200 with
    // gap 4 the pitch is 40.8: the second row starts at 41 and is 82 - 41 - 4 = 37 high, and the
    // last one ends at exactly 200.
    const double pitch = double(size.height() + g) / rowCount;
    for (int r = 0; r < rowCount; ++r) {
        const int top = rounded(r * pitch);
        const int height = rounded((r + 1) * pitch) - top - g;
        double units = 0;
        for (const Key& key : rows()[size_t(r)]) units += key.width;
        const double unit = (size.width() + g) / units;
        double x = 0;
        for (const Key& key : rows()[size_t(r)]) {
            const double right = x + key.width * unit;
            result[size_t(r)].emplace_back(rounded(x), top, rounded(right) - rounded(x) - g, height);
            x = right;
        }
    }
    return result;
}

std::optional<double> fittedSize(double width, double size, double keyWidth) {
    double fitted = size;
    // A text 50 wide at size 10 on a key 40 wide would need 7.4, is held at 8, is then still 40
    // wide and gets none; one 45 wide gets about 8.2. Testing for a positive width keeps zero out
    // of the division.
    if (width > keyWidth - 3 && width > 0) fitted = std::max((keyWidth - 3) * size / width, minimumTextSize);
    const double shownWidth = width * fitted / size;
    if (shownWidth >= keyWidth) return std::nullopt;
    return fitted;
}

}  // namespace KeyboardLayout
