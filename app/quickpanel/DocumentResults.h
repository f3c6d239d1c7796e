#pragma once

#include <EditorCore/Markdown.h>

#include <QList>
#include <QString>
#include <vector>

#include "quickpanel/QuickResult.h"

// The rows of Go to Heading and Go to Line, answered at once from the editor's text.
namespace DocumentResults {

// The headings of a text, read once per panel and searched on every keystroke.
class Headings {
public:
    explicit Headings(const QString& text);

    // The headings matching the normalized query, in document order (the score only filters); an empty query
    // keeps them all.
    QList<QuickResult> search(const QString& normalizedQuery) const;
    size_t size() const { return headings_.size(); }

private:
    std::vector<EditorCore::Heading> headings_;
    mutable std::vector<EditorCore::Text> keys_;  // the titles normalized, made at the first query
    QStringList titles_;
};

struct Lines {
    QList<QuickResult> rows;  // none or one
    QString message;          // shown when there is no row (localized)
};
// The line whose 1-based number the normalized query is (a sign is allowed), within `text`.
Lines line(const QString& text, const QString& normalizedQuery);

}  // namespace DocumentResults
