/*
 * Sums byte-position edits into one ChangedSpan in UTF-16 offsets and announces the result. A
 * deletion is measured at once, while its text still exists; an insertion is stored and measured
 * by the next note or flush, when its text is there. Both therefore start by completing the
 * previous edit, which also repairs the index before offsets are read.
 */
#include "source/Utf16ChangeTracker.h"

#include <QMetaObject>
#include <QObject>

#include "source/TextOffsets.h"

Utf16ChangeTracker::Utf16ChangeTracker(TextOffsets& offsets, QObject* context, Announce announce)
    : offsets_(offsets), context_(context), announce_(std::move(announce)) {}

void Utf16ChangeTracker::note(int position, int removedBytes, int insertedBytes) {
    completeInsertion();
    // Created after the previous insertion is completed, so it starts from the length before this
    // edit.
    if (!pending_) pending_.emplace(offsets_.length());
    if (removedBytes > 0 && offsets_.breaksIndex(position, removedBytes)) indexBroken_ = true;
    if (insertedBytes > 0) {
        // Its length in UTF-16 units shows once it is made.
        pendingInsertion_ = {position, insertedBytes};
    } else {
        const qint64 location = offsets_.offset(position);
        pending_->add(location, offsets_.offset(position + removedBytes) - location, 0);
    }
    // One queued flush serves all notes until it runs. If flush was called directly in between,
    // the queued one finds nothing pending and announces nothing.
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        context_,
        [this] {
            flushQueued_ = false;
            flush();
        },
        Qt::QueuedConnection);
}

void Utf16ChangeTracker::completeInsertion() {
    // Rebuilt once the edit that broke it is made.
    if (std::exchange(indexBroken_, false)) offsets_.rebuild();
    const std::optional<std::pair<int, int>> insertion = std::exchange(pendingInsertion_, std::nullopt);
    if (!insertion || !pending_) return;
    const auto [position, bytes] = *insertion;
    if (offsets_.breaksIndex(position, bytes)) offsets_.rebuild();
    const qint64 location = offsets_.offset(position);
    pending_->add(location, 0, offsets_.offset(position + bytes) - location);
}

void Utf16ChangeTracker::flush() {
    completeInsertion();
    // Emptied before announcing, so an edit noted from within the callback starts a new change.
    const std::optional<EditorCore::ChangedSpan> span = std::exchange(pending_, std::nullopt);
    if (!span) return;
    const std::optional<EditorCore::ChangedSpan::Replacement> replaced = span->replacement();
    const qint64 length = offsets_.length();
    // Edits that do not add up to the text are announced as the whole text replaced.
    const bool fits = replaced && span->length() == length;
    // Replacing "abc" at 10 with "de" gives from 10, oldEnd 13 and newEnd 12, announced as
    // location 10, removed 3, added 2.
    const qint64 location = fits ? replaced->from : 0;
    const qint64 removed = fits ? replaced->oldEnd - replaced->from : span->startLength();
    const qint64 added = fits ? replaced->newEnd - replaced->from : length;
    announce_(location, removed, added);
}
