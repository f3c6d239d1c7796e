#pragma once

#include <QFlags>
#include <cstdint>

// The modifier roles of a key equivalent, kept with their mask values. On this platform Command is the Ctrl key,
// Option is Alt and Control is Super (see KeyEquivalent::keySequence).
enum class Modifier : std::uint32_t { shift = 0x20000, control = 0x40000, option = 0x80000, command = 0x100000 };
Q_DECLARE_FLAGS(Modifiers, Modifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(Modifiers)
