// Any UTF-16 input, well formed or not, through the quick panel's matching functions.

#include <EditorCore/QuickSearch.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace EditorCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Text units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const size_t split = units.find(u'\xffff');
    const Text query = units.substr(0, split);
    const Text candidate = split == Text::npos ? Text() : units.substr(split + 1);

    (void)QuickSearch::fileAndLine(query);
    (void)QuickSearch::shortcut(query);
    (void)QuickSearch::shortcut(query, KeyNames::pc);
    (void)QuickSearch::score(QuickSearch::normalized(query), QuickSearch::normalized(candidate));

    if (!query.empty() && QuickSearch::score(query, query) != 10000) std::abort();
    // A trailing CR is a character of its own and cannot be part of a match of a query without one.
    if (query != candidate && query.find(u'\r') == Text::npos &&
        QuickSearch::score(query, candidate) != QuickSearch::score(query, candidate + u"\r"))
        std::abort();
    return 0;
}
