#pragma once

// The fuzzy score of QuickSearch::score, with the query examined once for any number of candidates.

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore::FuzzyScore {

class Query {
public:
    explicit Query(TextView text);
    TextView text() const { return text_; }
    bool singleUnits() const { return singleUnits_; }  // every character one code unit
    bool oneToken() const { return oneToken_; }        // no white space to split at

private:
    TextView text_;
    bool singleUnits_;
    bool oneToken_;
};

// QuickSearch::score(query.text(), candidate).
std::optional<int64_t> score(const Query& query, TextView candidate);

}  // namespace EditorCore::FuzzyScore
