#pragma once

#include <QString>

namespace HeadingText {

// A heading's Markdown as a reader sees it, for menus that list headings: emphasis, strikethrough and link
// markers dropped, a link or picture shown by its text, code spans and escaped characters kept literally.
QString readable(const QString& markdown);

}  // namespace HeadingText
