/*
 * Finds places in the editor's text and returns them as rows that carry an offset: headings
 * filtered by a query, or one line picked by number. Headings takes its data from the text at
 * construction and keeps parallel lists that share one index, the search keys being filled in by
 * the first non-empty query. The line lookup keeps no state and works on the text it is given each
 * time.
 */
#include "quickpanel/DocumentResults.h"

#include <EditorCore/QuickSearch.h>

#include <algorithm>
#include <array>
#include <limits>

#include "shell/Localization.h"
#include "source/QtText.h"

namespace DocumentResults {
namespace {

// A decimal integer with an optional sign, nothing else; none when it does not fit.
std::optional<qint64> decimal(const QString& text) {
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    // Turns away both an empty text and a lone sign.
    if (at == text.size()) return std::nullopt;
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit < u'0' || unit > u'9') return std::nullopt;
        // Tested before multiplying, because signed overflow is undefined. After
        // 922337203685477580 a further 7 still fits, while an 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - (unit - u'0')) / 10) return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return negative ? -value : value;
}

}  // namespace

Headings::Headings(const QString& text) : headings_(EditorCore::Markdown::headings(QtText::view(text))) {
    titles_.reserve(qsizetype(headings_.size()));
    for (const EditorCore::Heading& heading : headings_) titles_.append(QtText::string(heading.title));
}

QList<QuickResult> Headings::search(const QString& normalizedQuery) const {
    // Rows share their texts: a document of megabytes has thousands of headings, listed on every keystroke.
    static const std::array<QString, 7> levels{QString(), "H1", "H2", "H3", "H4", "H5", "H6"};
    static const QString symbol = QStringLiteral("number");
    QList<QuickResult> rows;
    rows.reserve(qsizetype(headings_.size()));
    const EditorCore::TextView query = QtText::view(normalizedQuery);
    // Fills a mutable member from a const method, so one object must not be searched from two
    // threads at once.
    if (!query.empty() && keys_.empty()) {
        keys_.reserve(headings_.size());
        for (const EditorCore::Heading& heading : headings_)
            keys_.push_back(EditorCore::QuickSearch::normalized(heading.title));
    }
    for (size_t index = 0; index < headings_.size(); ++index) {
        // The query is tested first because keys_ may still be empty when there is none, and must
        // not be indexed then.
        if (!query.empty() && !EditorCore::QuickSearch::score(query, keys_[index])) continue;
        const EditorCore::Heading& heading = headings_[index];
        // Clamping keeps the index inside `levels`: a level of 7 would show as H6, and the blank
        // entry 0 is not reached.
        rows.append(QuickResult{titles_[qsizetype(index)],
                                {},
                                symbol,
                                levels[size_t(std::clamp(heading.level, 1, 6))],
                                QuickResult::Offset{heading.offset},
                                true});
    }
    return rows;
}

Lines line(const QString& text, const QString& normalizedQuery) {
    const std::optional<qint64> number = decimal(normalizedQuery);
    if (number && *number >= 1 && *number <= text.size() + 1) {
        if (const auto range = EditorCore::Markdown::lineRange(*number - 1, QtText::view(text))) {
            QString title = Localization::text("Line %ld");
            title.replace(QLatin1String("%ld"), QString::number(*number));
            const QString subtitle = QStringView(text).mid(range->location, range->length).trimmed().toString();
            return {{QuickResult{
                        title, subtitle, QStringLiteral("number"), {}, QuickResult::Offset{range->location}, true}},
                    Localization::text("No results")};
        }
    }
    // Reached for text that is no number as well as for a line out of range; only an empty query
    // gets the prompt.
    return {{}, Localization::text(normalizedQuery.isEmpty() ? "Enter a line number…" : "Line not found")};
}

}  // namespace DocumentResults
