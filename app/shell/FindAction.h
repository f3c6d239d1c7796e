#pragma once

// The find commands of the Edit menu; the values are the menu items' tags.
enum class FindAction { showFind = 1, next = 2, previous = 3, showReplace = 12 };
