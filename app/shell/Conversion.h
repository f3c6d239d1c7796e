#pragma once

// A conversion of the selected text.
enum class Conversion { upper, lower, title, slug, escape, unescape };
