#pragma once

// The find commands of the Edit menu.
enum class FindAction { showFind, next, previous, showReplace };
