/*
 * Folds a series of edits into one span by keeping the shortest untouched stretch at each end of
 * the text. Edits must be added in the order they were made, because each one is measured against
 * the length the previous one left.
 */
#include <EditorCore/ChangedSpan.h>

#include <algorithm>

namespace EditorCore {

void ChangedSpan::restart(int64_t length) {
    startLength_ = length_ = std::max<int64_t>(length, 0);
    from_ = length_;
    tail_ = 0;
    changed_ = false;
    consistent_ = true;
}

void ChangedSpan::add(int64_t location, int64_t removed, int64_t added) {
    if (location < 0 || removed < 0 || added < 0 || location + removed > length_) consistent_ = false;
    // The part after the edit keeps its distance from the end of the text.
    const int64_t after = length_ - location - removed;
    from_ = changed_ ? std::min(from_, location) : location;
    tail_ = changed_ ? std::min(tail_, after) : after;
    changed_ = true;
    length_ += added - removed;
}

std::optional<ChangedSpan::Replacement> ChangedSpan::replacement() const {
    if (!consistent_) return std::nullopt;
    if (!changed_) return Replacement{length_, startLength_, length_};
    // With length 10, add(2, 3, 5) leaves from 2, tail 5 and length 12, so [2, 5) became [2, 7).
    return Replacement{from_, startLength_ - tail_, length_ - tail_};
}

}  // namespace EditorCore
