#pragma once

#include <QString>

class MarkdownDocument;
class MarkdownDocumentController;
struct JournalEntry;

// Brings back the documents of an instance that ended with unsaved edits (a crash, a kill, a power cut), from their
// journal entries: each comes back as a window with its text, edited, with its caret and mode. An untitled one stays
// untitled; one with a file shows the recovered text over the file, says so in the bar above the text and offers
// the saved version for comparison. Undo goes back to the saved text.
namespace CrashRecovery {

// A recovered document, shown; it journals into the entry `id`, which already holds its text.
MarkdownDocument* restore(MarkdownDocumentController& controller, const JournalEntry& entry, const QString& id);
// Opens the saved version of `document`'s file as an untitled tab after it.
void showSavedVersion(MarkdownDocumentController& controller, MarkdownDocument& document);

}  // namespace CrashRecovery
