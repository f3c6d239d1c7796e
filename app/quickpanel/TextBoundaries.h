#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

// The panel's steps over user-perceived characters (the core's grapheme clusters) and its white space rules.
// Safe on any thread.
namespace TextBoundaries {

// UTF-16 length of the first character of `text`; 0 for an empty text.
qsizetype firstCharacterLength(QStringView text);
// Moves back `count` characters from `offset` (a character boundary), stopping at 0.
int64_t charactersBefore(std::u16string_view text, int64_t offset, int count);
// Moves on `count` characters from `offset`, stopping at the end.
int64_t charactersAfter(std::u16string_view text, int64_t offset, int count);

// `text` without white space at either end; line breaks stay.
QString trimmedOfSpaces(QStringView text);
// `text` without white space at either end: the range [start, end) that is left.
void trimSpaces(std::u16string_view text, int64_t& start, int64_t& end);

}  // namespace TextBoundaries
