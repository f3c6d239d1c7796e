// The chord parser of the quick panel: typed words and symbols to the symbol form of menu shortcuts.

#include <EditorCore/Graphemes.h>
#include <EditorCore/QuickSearch.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>
#include <vector>

#include "Pattern.h"

namespace EditorCore::QuickSearch {
namespace {

// The only order in which modifier symbols are written.
constexpr std::array<char16_t, 4> modifierOrder{u'⌃', u'⌥', u'⇧', u'⌘'};

using Alias = std::pair<TextView, TextView>;

constexpr std::array<Alias, 22> macAliases{{
    {u"cmd", u"⌘"},    {u"command", u"⌘"}, {u"커맨드", u"⌘"}, {u"커멘드", u"⌘"},  {u"opt", u"⌥"},    {u"option", u"⌥"},
    {u"alt", u"⌥"},    {u"옵션", u"⌥"},    {u"ctrl", u"⌃"},   {u"control", u"⌃"}, {u"컨트롤", u"⌃"}, {u"shift", u"⇧"},
    {u"시프트", u"⇧"}, {u"쉬프트", u"⇧"},  {u"up", u"↑"},     {u"down", u"↓"},    {u"enter", u"↩"},  {u"return", u"↩"},
    {u"엔터", u"↩"},   {u"slash", u"/"},   {u"minus", u"-"},  {u"plus", u"="},
}};

// On a PC keyboard Ctrl plays the Command role and Super (Meta, the Windows key) the Control role;
// these take precedence over the table above. The Korean words keep their meaning.
constexpr std::array<Alias, 5> pcAliases{{
    {u"ctrl", u"⌘"},
    {u"control", u"⌘"},
    {u"super", u"⌃"},
    {u"meta", u"⌃"},
    {u"win", u"⌃"},
}};

TextView alias(TextView token, KeyNames names) {
    if (names == KeyNames::pc)
        for (const auto& [word, symbol] : pcAliases)
            if (token == word) return symbol;
    for (const auto& [word, symbol] : macAliases)
        if (token == word) return symbol;
    return token;
}

bool isSpaceAt(TextView text, size_t offset, size_t& next) {
    UChar32 c = 0;
    size_t i = offset;
    U16_NEXT(text.data(), i, text.size(), c);
    next = i;
    return u_isUWhiteSpace(c);
}

TextView trimmed(TextView text) {
    size_t next = 0;
    while (!text.empty() && isSpaceAt(text, 0, next)) text.remove_prefix(next);
    while (!text.empty()) {
        size_t start = text.size() - 1;
        if (start > 0 && U16_IS_TRAIL(text[start]) && U16_IS_LEAD(text[start - 1])) --start;
        if (!isSpaceAt(text, start, next)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

// Splits at "+" and at white space, dropping empty tokens.
std::vector<TextView> tokens(TextView text) {
    std::vector<TextView> result;
    size_t start = 0;
    size_t offset = 0;
    while (offset < text.size()) {
        size_t next = 0;
        const bool separator = text[offset] == u'+' || isSpaceAt(text, offset, next);
        if (text[offset] == u'+') next = offset + 1;
        if (separator) {
            if (offset > start) result.push_back(text.substr(start, offset - start));
            start = next;
        }
        offset = next;
    }
    if (offset > start) result.push_back(text.substr(start, offset - start));
    return result;
}

}  // namespace

std::optional<Text> shortcut(TextView query, KeyNames names) {
    const Text normal = normalized(query);
    const TextView trimmedQuery = trimmed(normal);

    // Symbols typed together ("⌘⇧p") become tokens of their own.
    Text text;
    text.reserve(trimmedQuery.size() * 3);
    for (const char16_t unit : trimmedQuery) {
        if (std::find(modifierOrder.begin(), modifierOrder.end(), unit) != modifierOrder.end()) {
            text += u' ';
            text += unit;
            text += u' ';
        } else {
            text += unit;
        }
    }
    // "cmd-p" separates at the dash, while a trailing dash is the minus key ("ctrl+-").
    if (!text.empty() && text.back() != u'-') std::replace(text.begin(), text.end(), u'-', u' ');

    std::bitset<modifierOrder.size()> modifiers;
    std::optional<TextView> key;
    for (const TextView token : tokens(text)) {
        const TextView name = alias(token, names);
        const auto modifier = name.size() == 1 ? std::find(modifierOrder.begin(), modifierOrder.end(), name.front())
                                               : modifierOrder.end();
        if (modifier != modifierOrder.end()) {
            modifiers.set(static_cast<size_t>(modifier - modifierOrder.begin()));
        } else if (key || Graphemes::count(name) != 1) {
            return std::nullopt;
        } else {
            key = name;
        }
    }
    if (modifiers.none() || !key) return std::nullopt;

    Text result;
    for (size_t i = 0; i < modifierOrder.size(); ++i)
        if (modifiers.test(i)) result += modifierOrder[i];
    icu::UnicodeString upper(aliasing(*key));
    upper.toUpper(icu::Locale::getRoot());
    return result + toText(upper);
}

}  // namespace EditorCore::QuickSearch
