#pragma once

// What a series of edits changed in a text, as one replacement: the smallest span between the part of the
// text before the first edited offset and the part after the last one, both untouched. Each edit costs a
// constant, whatever the size of the text, so a view can tell a copy of its text what to replace instead
// of handing it the whole text again.

#include <EditorCore/Text.h>

#include <optional>

namespace EditorCore {

class ChangedSpan {
public:
    // One replacement turning the text as it was at the start into the current one: the units
    // [from, oldEnd) of the old text become the units [from, newEnd) of the current one.
    struct Replacement {
        int64_t from = 0;
        int64_t oldEnd = 0;
        int64_t newEnd = 0;
        friend bool operator==(const Replacement&, const Replacement&) = default;
    };

    explicit ChangedSpan(int64_t length = 0) { restart(length); }

    // Nothing changed yet in a text of `length` units.
    void restart(int64_t length);
    // `removed` units at `location` were replaced by `added` units (offsets in the text as it was just
    // before this edit). A negative count or an offset outside the text leaves no replacement.
    void add(int64_t location, int64_t removed, int64_t added);

    bool changed() const { return changed_; }
    // The length of the text at the last restart, and now.
    int64_t startLength() const { return startLength_; }
    int64_t length() const { return length_; }
    // The replacement since the last restart: an empty one at the end when nothing changed; none when the
    // edits reported do not fit the text (an offset outside it).
    std::optional<Replacement> replacement() const;

private:
    int64_t startLength_ = 0;
    int64_t length_ = 0;
    int64_t from_ = 0;
    int64_t tail_ = 0;  // units at the end untouched by every edit
    bool changed_ = false;
    bool consistent_ = true;
};

}  // namespace EditorCore
