#pragma once

// The menu an extra command is placed in.
enum class CommandGroup { folder, edit, selection, lines, format, go, view };
