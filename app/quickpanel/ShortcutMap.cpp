/*
 * Keeps a table of chords and the commands they run, and shows one layer of modifiers at a time on
 * a grid of key caps. show() gives each cap its chord through target(), then its command, caption
 * and light. A click only passes the cap's chord to `select`; the picture changes when show() is
 * called again.
 */
#include "quickpanel/ShortcutMap.h"

#include <QAction>
#include <array>

#include "quickpanel/KeyCap.h"
#include "quickpanel/KeyCaptions.h"
#include "quickpanel/KeyboardLayout.h"
#include "shell/Localization.h"

namespace {
// Toggled layers are built in this order so that they can equal the modifier part of a chord, as
// in "⇧⌘P".
constexpr std::array<QChar, 4> modifierOrder{u'⌃', u'⌥', u'⇧', u'⌘'};
const QString commandLayer = QStringLiteral("⌘");
}  // namespace

ShortcutMap::ShortcutMap(const QList<MenuCommand>& commands, QWidget* parent) : QWidget(parent) {
    setAccessibleName(Localization::text("Editing keymap"));
    collect(commands);
    for (const auto& row : KeyboardLayout::rows()) {
        for (const KeyboardLayout::Key& key : row) {
            // Named keys go through the translations; a character prints as it is.
            auto* cap = new KeyCap(key.key, key.label.size() > 1 ? Localization::text(key.label) : key.label, this);
            connect(cap, &KeyCap::clicked, this, [this, cap] { pick(*cap); });
            // Caps are stored row by row, the order in which resizeEvent() hands out the frames.
            caps_.push_back(cap);
        }
    }
}

void ShortcutMap::collect(const QList<MenuCommand>& commands) {
    bindings_.clear();
    ordered_.clear();
    for (const MenuCommand& command : commands) {
        if (!command.item) continue;
        const QString chord = MenuCommand::shortcut(command.item);
        if (chord.isEmpty()) continue;
        bindings_.insert(chord, command.item->text());
        ordered_.append(chord);
    }
}

void ShortcutMap::bind(const QList<MenuCommand>& commands) {
    collect(commands);
    show(selected_);
}

KeyCap* ShortcutMap::cap(const QString& label) const {
    for (KeyCap* each : caps_)
        if (each->label() == label) return each;
    return nullptr;
}

// An ordinary key is simply appended to the layer: "⇧⌘" and "P" give "⇧⌘P". A modifier needs a
// search for a layer in use: "⌥" in layer "⌘" tries "⌥⌘" first.
QString ShortcutMap::target(const QString& key, const QString& layer) const {
    if (!KeyboardLayout::isModifier(key)) return layer + key;
    // The layer with the clicked modifier added when absent and removed when present, then that modifier with
    // Ctrl (⌘), then Ctrl alone: the first of them that some command uses.
    QString toggled;
    for (const QChar modifier : modifierOrder)
        if (layer.contains(modifier) != (key == modifier)) toggled += modifier;
    const QStringList candidates{toggled, key == commandLayer ? commandLayer : key + commandLayer, commandLayer};
    for (const QString& candidate : candidates) {
        // Removing the only modifier leaves nothing, as for "⌘" in layer "⌘"; the next candidate
        // is tried.
        if (candidate.isEmpty()) continue;
        QStringList matches;
        for (const QString& chord : ordered_)
            if (QStringView(chord).chopped(1) == candidate) matches.append(chord);
        if (matches.isEmpty()) continue;
        // Among the layer's chords, the one with the selected chord's key wins, then the first
        // whose command has a caption, then the first in catalog order.
        if (!selected_.isEmpty())
            for (const QString& match : matches)
                if (match.back() == selected_.back()) return match;
        for (const QString& match : matches)
            if (KeyCaptions::captions().contains(bindings_.value(match))) return match;
        return matches.first();
    }
    return {};
}

void ShortcutMap::show(const QString& chord) {
    selected_ = chord;
    const QString layer = chord.isEmpty() ? commandLayer : chord.chopped(1);
    for (KeyCap* cap : caps_) {
        const QString target = this->target(cap->key(), layer);
        const QString bound = bindings_.value(target);
        const bool modifier = KeyboardLayout::isModifier(cap->key());
        bool lit = false;
        // The last character of a chord is its key and the rest its layer, so "⇧⌘P" lights ⇧, ⌘
        // and P.
        if (!chord.isEmpty()) lit = modifier ? layer.contains(cap->key()) : cap->key() == chord.back();
        const QString caption = modifier || bound.isEmpty() ? QString() : KeyCaptions::captions().value(bound);
        cap->show(target, bound, caption, lit);
    }
}

void ShortcutMap::pick(const KeyCap& cap) {
    if (cap.isEnabled() && select) select(cap.chord());
}

void ShortcutMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const auto frames = KeyboardLayout::frames(size());
    // One running index pairs frames with caps, which relies on frames() having the same rows and
    // keys as rows().
    size_t index = 0;
    for (const auto& row : frames)
        for (const QRect& frame : row) caps_[index++]->setGeometry(frame);
}
