/*
 * Declares the query side of quick search; project items keep keys that already went through
 * normalized(), so a query is normalized once and then scored against many items.
 */
#pragma once

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore {

enum class KeyNames { mac, pc };  // which words name the modifier keys

namespace QuickSearch {
Text normalized(TextView s);
std::optional<int64_t> score(TextView query, TextView candidate);
struct FileAndLine {
    Text query;
    std::optional<int64_t> line;
    friend bool operator==(const FileAndLine&, const FileAndLine&) = default;
};
FileAndLine fileAndLine(TextView query);
std::optional<Text> shortcut(TextView query, KeyNames names = KeyNames::mac);
}  // namespace QuickSearch

}  // namespace EditorCore
