#pragma once

// The fuzzy score of QuickSearch::score, with the query examined once for any number of candidates.

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore::FuzzyScore {

class Query {
public:
    explicit Query(TextView text);
    TextView text() const { return text_; }
    bool singleUnits() const { return singleUnits_; }    // every character one code unit
    bool oneToken() const { return oneToken_; }          // no white space to split at
    uint64_t asciiUnits() const { return asciiUnits_; }  // unitSet of the query without its white space

private:
    TextView text_;
    bool singleUnits_;
    bool oneToken_;
    uint64_t asciiUnits_;
};

// A set of the ASCII units of a text, folded into 64 bits. Every unit of a query's tokens must occur in
// a candidate it matches, so a query whose set is not inside the candidate's cannot match it.
uint64_t unitSet(TextView text);

inline bool mayMatch(const Query& query, uint64_t candidateUnits) {
    return (query.asciiUnits() & ~candidateUnits) == 0;
}

// QuickSearch::score(query.text(), candidate).
std::optional<int64_t> score(const Query& query, TextView candidate);

}  // namespace EditorCore::FuzzyScore
