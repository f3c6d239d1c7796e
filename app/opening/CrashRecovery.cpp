/*
 * Turns a journal entry back into a document window and, on request, opens the file's saved text
 * beside it. restore makes the document, resumes its journal entry, reads the file and then
 * decides among three cases: the file already holds the text, the file is still the version the
 * edits began from, or it is missing or different. The notice it puts up for a file leads to
 * showSavedVersion, which reads in the background and so must cope with the recovered document
 * closing meanwhile.
 */
#include "opening/CrashRecovery.h"

#include <QPointer>

#include "document/BackgroundRead.h"
#include "document/DocumentJournal.h"
#include "document/FileReader.h"
#include "document/JournalEntry.h"
#include "document/MarkdownDocument.h"
#include "opening/MarkdownDocumentController.h"
#include "shell/Alerts.h"
#include "shell/Localization.h"
#include "shell/Mode.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"

namespace CrashRecovery {

MarkdownDocument* restore(MarkdownDocumentController& controller, const JournalEntry& entry, const QString& id) {
    const bool titled = !entry.path.isEmpty();
    const QUrl url = QUrl::fromLocalFile(entry.path);
    if (titled && controller.document(url)) return nullptr;  // open already: its entry waits for the next start
    MarkdownDocument* document = titled ? controller.makeDocument(url) : controller.makeUntitledDocument();
    // Journaling resumes under the entry's own id, so the text stays in that entry while the
    // document is rebuilt.
    if (JournalWriter* writer = controller.journalWriter())
        document->startJournal(*writer, controller.timings().journalDelay, id);

    std::optional<FileContents> saved;
    if (titled) {
        if (Result<FileContents> read = FileReader::read(entry.path)) saved = std::move(read).value();
    }
    // The text is compared before the identity: a finished save can change the file's identity,
    // and entry.base would then no longer match although nothing is left to recover.
    const QString text = QString::fromUtf8(entry.text);
    // A save that ended just before the program did: the file holds the text already, and the entry is stale.
    if (saved && saved->text == text) {
        document->take(std::move(*saved));
        EditorWindow::of(*document);
        if (DocumentJournal* journal = document->journal()) journal->discard();
        EditorWindow::find(*document)->present();
        return document;
    }
    // The recovered text replaces the saved one as an undo step, when the file is still the version it was based on.
    if (saved && saved->identity == entry.base) document->take(std::move(*saved));
    // Set whether or not the file was taken: a changed or missing file must not pass for the
    // version these edits began from.
    document->setBase(entry.base);
    EditorWindow::of(*document);
    EditorWindow* editor = EditorWindow::find(*document);
    editor->loadPendingText();
    editor->replaceAll(text);
    document->setByteOrderMark(entry.bom);
    document->noticeMissingFile();

    // The caret is held within the recovered text: a stored 500 in a text of 120 becomes 120, and
    // a negative one becomes 0.
    const qint64 caret = std::clamp<qint64>(entry.caret, 0, text.size());
    editor->select({{caret, 0}}, {caret, 0});
    editor->setMode(EditorWindow::startingMode(modeFromRaw(entry.mode), entry.text.size()), false);
    if (titled) {
        // The notice can outlive the document, so its button holds a guarded pointer and does
        // nothing once the document is gone.
        QPointer<MarkdownDocument> recovered(document);
        document->notice().present(
            Localization::text("Quillory recovered unsaved changes to “%1” after it quit unexpectedly.")
                .arg(document->displayName()),
            {{Localization::text("Show Saved Version"),
              [&controller, recovered] {
                  if (recovered) showSavedVersion(controller, *recovered);
              }}},
            true);
    }
    editor->present();
    return document;
}

void showSavedVersion(MarkdownDocumentController& controller, MarkdownDocument& document) {
    // The name is taken now because the callback may run after the document is gone.
    const QString name = document.displayName();
    QPointer<MarkdownDocument> beside(&document);
    auto* read = new BackgroundRead(document.fileURL().toLocalFile(), Localization::text("Opening “%1”…").arg(name),
                                    document.dialogParent(), controller.timings().progressDelay, &controller);
    read->start([&controller, beside, name](const Result<FileContents>& result) {
        if (!result) {
            Alerts::showError(beside ? beside->dialogParent() : nullptr,
                              Localization::text("The saved version of “%1” could not be opened.").arg(name),
                              result.error());
            return;
        }
        // Untitled, since the recovered document already stands for this file's URL; clearing the
        // base below cuts the copy's tie to the file's version.
        MarkdownDocument* saved = controller.makeUntitledDocument();
        saved->setUntitledName(Localization::text("%1 (saved version)").arg(name));
        saved->take(result.value());
        saved->setBase(std::nullopt);
        EditorWindow::of(*saved);
        EditorWindow* editor = EditorWindow::find(*saved);
        if (beside && EditorWindow::find(*beside))
            EditorWindow::find(*beside)->window()->addTabbedWindow(editor->window());
        editor->present();
    });
}

}  // namespace CrashRecovery
