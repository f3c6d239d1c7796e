/*
 * Keeps the text either as UTF-8 bytes copied from a view or as a ready UTF-16 string; `decoded_`
 * tells string() which one to return.
 */
#include "source/TextSnapshot.h"

#include "source/MultiCursorView.h"

TextSnapshot TextSnapshot::of(const MultiCursorView& view) {
    TextSnapshot snapshot;
    view.copyUtf8(snapshot.utf8_);
    return snapshot;
}

TextSnapshot TextSnapshot::of(const QString& text) {
    TextSnapshot snapshot;
    snapshot.text_ = text;
    snapshot.decoded_ = true;
    return snapshot;
}

QString TextSnapshot::string() const { return decoded_ ? text_ : QString::fromUtf8(utf8_); }
