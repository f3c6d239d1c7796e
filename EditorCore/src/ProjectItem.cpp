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

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

char16_t lowered(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// QuickSearch::normalized of a name given as bytes, in one step for the usual ASCII name.
void normalizeName(std::string_view bytes, Text& into) {
    if (!isAscii(bytes)) {
        into = QuickSearch::normalized(pathText(bytes));
        return;
    }
    into.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) into[i] = lowered(static_cast<char16_t>(bytes[i]));
}

void normalizePath(TextView path, Text& into) {
    if (!std::all_of(path.begin(), path.end(), [](char16_t unit) { return unit < 0x80; })) {
        into = QuickSearch::normalized(path);
        return;
    }
    into.resize(path.size());
    std::transform(path.begin(), path.end(), into.begin(), lowered);
}

bool isEditable(std::string_view name) {
    const size_t dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::string_view::npos || dot == 0) return false;
    Text extension;
    normalizeName(name.substr(dot + 1), extension);
    return ProjectItem::extensions().contains(extension);
}

}  // namespace

// The path stays taken by value, as the library's interface has it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
ProjectItem::ProjectItem(std::filesystem::path url, Text path, bool folder, bool regular)
    : ProjectItem(NormalURL{standardized(std::move(url)).native()}, path, folder, regular) {}

ProjectItem::ProjectItem(NormalURL url, TextView path, bool folder, bool regular)
    : isFolder(folder), canEdit(!folder && regular && isEditable(url.bytes.substr(url.bytes.rfind('/') + 1))) {
    // Made anew for each item only when they grow: a scan makes items by the hundred thousand.
    thread_local Text key;
    thread_local Text nameKey;
    normalizePath(path, key);
    normalizeName(url.bytes.substr(url.bytes.rfind('/') + 1), nameKey);

    // Most keys equal their path, and a name's key is the key's last component: each is stored once.
    const TextView keyView = key;
    const bool keyIsPath = keyView == path;
    const bool nameKeyIsLast =
        keyView.ends_with(nameKey) && (key.size() == nameKey.size() || key[key.size() - nameKey.size() - 1] == u'/');
    pathLength_ = static_cast<uint32_t>(path.size());
    keyStart_ = keyIsPath ? 0 : pathLength_;
    keyLength_ = static_cast<uint32_t>(key.size());
    const uint32_t keyEnd = keyStart_ + keyLength_;
    nameKeyLength_ = static_cast<uint32_t>(nameKey.size());
    nameKeyStart_ = nameKeyIsLast ? keyEnd - nameKeyLength_ : keyEnd;
    urlStart_ = std::max(keyEnd, nameKeyStart_ + nameKeyLength_);
    urlLength_ = static_cast<uint32_t>(url.bytes.size());
    const size_t urlUnits = (url.bytes.size() + 1 + sizeof(char16_t) - 1) / sizeof(char16_t);  // with its NUL

    buffer_ = std::make_unique_for_overwrite<char16_t[]>(urlStart_ + urlUnits);
    std::copy(path.begin(), path.end(), buffer_.get());
    if (!keyIsPath) std::copy(key.begin(), key.end(), buffer_.get() + keyStart_);
    if (!nameKeyIsLast) std::copy(nameKey.begin(), nameKey.end(), buffer_.get() + nameKeyStart_);
    char* const urlAt = reinterpret_cast<char*>(buffer_.get() + urlStart_);
    std::copy(url.bytes.begin(), url.bytes.end(), urlAt);
    urlAt[url.bytes.size()] = '\0';
    keyUnits_ = FuzzyScore::unitSet(key) | FuzzyScore::unitSet(nameKey);
}

std::string_view ProjectItem::urlBytes() const {
    return {reinterpret_cast<const char*>(buffer_.get() + urlStart_), urlLength_};
}

TextView ProjectItem::relativePath() const { return {buffer_.get(), pathLength_}; }

TextView ProjectItem::key() const { return {buffer_.get() + keyStart_, keyLength_}; }

TextView ProjectItem::nameKey() const { return {buffer_.get() + nameKeyStart_, nameKeyLength_}; }

std::optional<int64_t> ProjectItem::score(TextView normalizedQuery) const {
    const FuzzyScore::Query query(normalizedQuery);
    if (!FuzzyScore::mayMatch(query, keyUnits_)) return std::nullopt;
    if (const std::optional<int64_t> name = FuzzyScore::score(query, nameKey())) return *name + 100;
    return FuzzyScore::score(query, key());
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
