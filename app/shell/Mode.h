#pragma once

#include <optional>

// Display mode of an editor window. The raw value is also the mode control's segment and the stored preference.
enum class Mode { source = 0, split = 1, reading = 2 };

constexpr std::optional<Mode> modeFromRaw(long long raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<Mode>(raw);
}
