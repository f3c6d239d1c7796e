#include <EditorCore/ProjectItem.h>
#include <EditorCore/QuickSearch.h>

#include <algorithm>
#include <string_view>
#include <system_error>
#include <thread>

#include "FuzzyScore.h"
#include "PathText.h"

namespace EditorCore {
namespace {

// Scans build paths that are already standard; checking is much cheaper than normalising again.
bool isStandard(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    if (path.size() > 1 && path.back() == '/') return false;
    for (size_t slash = 0; slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
        const std::string_view rest = path.substr(slash + 1);
        const std::string_view component = rest.substr(0, rest.find('/'));
        if (component == "." || component == ".." || (component.empty() && path.size() > 1)) return false;
    }
    return true;
}

std::filesystem::path standardized(std::filesystem::path url) {
    if (isStandard(url.native())) return url;
    if (!url.is_absolute()) {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(url, error);
        if (!error) url = std::move(absolute);
    }
    url = url.lexically_normal();
    if (url.has_relative_path() && !url.has_filename()) url = url.parent_path();  // "/a/b/" → "/a/b"
    return url;
}

// QuickSearch::normalized of a name given as bytes, in one step for the usual ASCII name.
Text keyOf(std::string_view bytes) {
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80) return QuickSearch::normalized(pathText(bytes));
    Text key(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        key[i] = static_cast<char16_t>(bytes[i] >= 'A' && bytes[i] <= 'Z' ? bytes[i] + ('a' - 'A') : bytes[i]);
    return key;
}

}  // namespace

ProjectItem::ProjectItem(std::filesystem::path url, Text path, bool folder, bool regular)
    : url(standardized(std::move(url))), isFolder(folder), canEdit(false), relativePath(std::move(path)) {
    const std::string_view native = this->url.native();
    const std::string_view name = native.substr(native.rfind('/') + 1);
    // A leading dot starts a hidden name, not an extension.
    if (const size_t dot = name.rfind('.'); !folder && regular && dot != std::string_view::npos && dot > 0)
        canEdit = extensions().contains(keyOf(name.substr(dot + 1)));
    key = QuickSearch::normalized(relativePath);
    nameKey = keyOf(name);
    keyUnits_ = FuzzyScore::unitSet(key) | FuzzyScore::unitSet(nameKey);
}

std::optional<int64_t> ProjectItem::score(TextView normalizedQuery) const {
    const FuzzyScore::Query query(normalizedQuery);
    if (!FuzzyScore::mayMatch(query, keyUnits_)) return std::nullopt;
    if (const std::optional<int64_t> name = FuzzyScore::score(query, nameKey)) return *name + 100;
    return FuzzyScore::score(query, key);
}

std::vector<std::optional<int64_t>> ProjectItem::scores(const std::vector<Ptr>& items, TextView normalizedQuery) {
    std::vector<std::optional<int64_t>> result(items.size());
    const auto scoreRange = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) result[i] = items[i]->score(normalizedQuery);
    };
    // Scoring is memory-bound (every item and its keys are a cache miss), so threads pay off only on
    // lists far larger than the cost of starting them.
    constexpr size_t itemsPerThread = 8192;
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                            (items.size() + itemsPerThread - 1) / itemsPerThread);
    if (threads <= 1) {
        scoreRange(0, items.size());
        return result;
    }
    const size_t chunk = (items.size() + threads - 1) / threads;
    {
        std::vector<std::jthread> workers;  // each joins when the block ends
        for (size_t from = chunk; from < items.size(); from += chunk)
            workers.emplace_back(scoreRange, from, std::min(items.size(), from + chunk));
        scoreRange(0, chunk);
    }
    return result;
}

const std::set<Text>& ProjectItem::extensions() {
    static const std::set<Text> editable{u"md", u"markdown", u"mdown", u"mkdn", u"mkd", u"txt"};
    return editable;
}

}  // namespace EditorCore
