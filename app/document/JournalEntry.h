#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "document/FileIdentity.h"

// What the recovery journal keeps of one document with unsaved edits: its text and enough to show it again as it
// was. Stored as a line naming the format, a line of JSON (the fields below, the text's length and checksum) and the
// text itself, so that an entry cut short or damaged is recognised and never taken for a document.
struct JournalEntry {
    QByteArray text;                   // UTF-8
    QString path;                      // the document's file; empty while untitled
    std::optional<FileIdentity> base;  // the version of the file the text is based on
    qint64 caret = 0;                  // UTF-16 offset
    int mode = 0;                      // the window's Mode
    bool bom = false;

    QByteArray encode() const;
    // None when `bytes` are not a whole entry.
    static std::optional<JournalEntry> decode(const QByteArray& bytes);
};
