/*
 * Ranks a folder's files for a query and builds rows for the best of them. Each file gets one
 * number that joins its name score with a small recency bonus, a partial sort brings the highest
 * to the front, and only those become rows. `cancelled` is polled between the steps, and a
 * cancelled search returns no rows.
 */
#include "quickpanel/FileNameSearch.h"

#include <EditorCore/QuickSearch.h>

#include <QFile>
#include <algorithm>
#include <unordered_map>

#include "source/QtText.h"

namespace FileNameSearch {
namespace {

// Scores 100 and 101 become 3200 and 3232, so a bonus of 12 on the first (3212) cannot pass the
// second even at -1 (3231). This holds for up to 30 recent paths, as the bonus runs from -1 to
// their count.
constexpr int64_t scoreFactor = 32;  // above the largest recent weight: recency only breaks ties
// One more than rowLimit: the current file, valued -1, may be among these and drop out, and 200
// others still remain.
constexpr size_t unrankedLimit = 201;

struct Hit {
    int64_t value;
    size_t index;
};

QuickResult row(const EditorCore::ProjectItem& file, const std::optional<int64_t>& line) {
    const EditorCore::TextView path = file.relativePath();
    const size_t slash = path.rfind(u'/');
    const std::string_view location = file.urlBytes();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole location is the
    // name.
    return QuickResult{QFile::decodeName(location.substr(location.rfind('/') + 1).data()),
                       slash == EditorCore::TextView::npos ? QString() : QtText::string(path.substr(0, slash)),
                       QStringLiteral("doc.text"),
                       line ? QStringLiteral(":%1").arg(*line) : QString(),
                       QuickResult::File{url(location), line},
                       true};
}

}  // namespace

QUrl url(std::string_view path) { return QUrl::fromLocalFile(QFile::decodeName(QByteArrayView(path).toByteArray())); }

QList<QuickResult> search(const Request& request, const std::function<bool()>& cancelled) {
    if (cancelled() || !request.files) return {};
    const std::vector<EditorCore::ProjectItem::Ptr>& files = *request.files;
    const EditorCore::QuickSearch::FileAndLine parts = EditorCore::QuickSearch::fileAndLine(request.query);

    // Three recent files weigh 3, 2 and 1. The keys are views into request.recent, which must stay
    // unchanged meanwhile; emplace keeps the first entry, so a repeated path keeps its higher
    // weight.
    std::unordered_map<std::string_view, int64_t> weights;
    for (size_t i = 0; i < request.recent.size(); ++i)
        weights.emplace(request.recent[i].native(), int64_t(request.recent.size() - i));
    const auto bonus = [&](const EditorCore::ProjectItem& file) -> int64_t {
        // Tested before the weights, so the current file ranks last even when it is also a recent
        // one.
        if (request.current && file.urlBytes() == request.current->native()) return -1;
        const auto weight = weights.find(file.urlBytes());
        return weight == weights.end() ? 0 : weight->second;
    };

    std::vector<Hit> hits;
    if (parts.query.empty()) {
        for (size_t index = 0; index < files.size(); ++index) {
            const int64_t value = bonus(*files[index]);
            // Once the limit is reached, only recent files still get in, however late they come in
            // the folder.
            if (hits.size() < unrankedLimit || value > 0) hits.push_back({value, index});
        }
    } else {
        // Scored on several threads at once for a large folder; the answer is the same as one file at a time.
        const std::vector<std::optional<int64_t>> scores = EditorCore::ProjectItem::scores(files, parts.query);
        if (cancelled()) return {};
        for (size_t index = 0; index < files.size(); ++index)
            if (scores[index]) hits.push_back({*scores[index] * scoreFactor + bonus(*files[index]), index});
    }
    if (cancelled()) return {};
    const auto kept = hits.begin() + std::min<ptrdiff_t>(ptrdiff_t(hits.size()), rowLimit);
    // partial_sort is not stable, so the index settles equal values and keeps them in folder
    // order.
    std::partial_sort(hits.begin(), kept, hits.end(), [](const Hit& a, const Hit& b) {
        return a.value != b.value ? a.value > b.value : a.index < b.index;
    });

    QList<QuickResult> rows;
    rows.reserve(kept - hits.begin());
    for (auto hit = hits.begin(); hit != kept; ++hit) rows.append(row(*files[hit->index], parts.line));
    return rows;
}

}  // namespace FileNameSearch
