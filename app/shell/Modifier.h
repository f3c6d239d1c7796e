#pragma once

#include <QFlags>
#include <cstdint>

// The modifier keys of a menu item's key. The canonical chords write them with the symbols of their roles: Ctrl is
// ⌘, Alt is ⌥, Super is ⌃ and Shift is ⇧ (KeyEquivalent::chord); the mask values are those roles' values.
enum class Modifier : std::uint32_t { shift = 0x20000, super = 0x40000, alt = 0x80000, ctrl = 0x100000 };
Q_DECLARE_FLAGS(Modifiers, Modifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(Modifiers)
