#pragma once

#include <EditorCore/ChangedSpan.h>

#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

class QObject;
class TextOffsets;

// Turns the component's byte-position notifications into one UTF-16 replacement per change. The component reports
// each insertion or deletion just before it is made; the tracker collects them and announces their sum once the
// change is complete: when asked to (`flush`), at the latest when control returns to the event loop.
class Utf16ChangeTracker {
public:
    // `announce` gets the replacement: `removed` UTF-16 units at `location` became `added` units. Queued flushes run
    // in `context`'s thread and stop with it.
    using Announce = std::function<void(qint64 location, qint64 removed, qint64 added)>;
    Utf16ChangeTracker(TextOffsets& offsets, QObject* context, Announce announce);

    // A deletion or an insertion of so many bytes is about to be made at `position`.
    void note(int position, int removedBytes, int insertedBytes);
    // Announces the change noted so far, if any.
    void flush();

private:
    // Adds the insertion noted last to the pending change, now that it is made (rebuilding the UTF-16 index first
    // when the edit made last broke it).
    void completeInsertion();

    TextOffsets& offsets_;
    QObject* context_;
    Announce announce_;
    std::optional<EditorCore::ChangedSpan> pending_;
    std::optional<std::pair<int, int>> pendingInsertion_;  // component position and bytes
    bool indexBroken_ = false;
    bool flushQueued_ = false;
};
