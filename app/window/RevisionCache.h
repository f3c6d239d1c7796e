#pragma once

#include <EditorCore/Text.h>

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "source/LatestWork.h"
#include "source/QtText.h"
#include "source/TextSnapshot.h"
#include "window/EditorEditing.h"

// One result computed from the whole text (its headings, its tasks, its statistics), kept for the revision it was
// computed for, so that repeating a command on an unchanged text costs nothing. A short text is computed in place; a
// long one on a worker thread from a snapshot, and a result that arrives after the text changed is dropped.
template <typename Result>
class RevisionCache {
public:
    using Compute = Result (*)(EditorCore::TextView text);
    using Ready = std::function<void(const Result& result)>;

    RevisionCache(EditorEditing& editing, Compute compute) : editing_(editing), compute_(compute) {}

    // Hands the result for the current text to `ready`: at once when it is known or the text is short, else once it
    // is computed, and never when the text changes first. A call while computing replaces the `ready` that waits.
    void with(Ready ready) {
        if (isCurrent()) {
            ready(known_->second);
            return;
        }
        if (editing_.textLength() <= LatestWork::inPlaceUnits) {
            const QString text = editing_.string();
            ready(known_.emplace(editing_.revision(), compute_(QtText::view(text))).second);
            return;
        }
        waiting_ = std::move(ready);
        const qint64 revision = editing_.revision();
        if (work_.running() && computing_ == revision) return;
        computing_ = revision;
        auto compute = [snapshot = editing_.snapshot(), compute = compute_] {
            const QString text = snapshot.string();
            return compute(QtText::view(text));
        };
        work_.start(std::move(compute), [this, revision](Result result) {
            if (revision != editing_.revision()) {
                waiting_ = {};
                return;
            }
            known_.emplace(revision, std::move(result));
            if (const Ready ready = std::exchange(waiting_, {})) ready(known_->second);
        });
    }

private:
    bool isCurrent() const { return known_ && known_->first == editing_.revision(); }

    EditorEditing& editing_;
    Compute compute_;
    std::optional<std::pair<qint64, Result>> known_;
    LatestWork work_;
    qint64 computing_ = -1;
    Ready waiting_;
};
