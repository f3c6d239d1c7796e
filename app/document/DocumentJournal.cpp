/*
 * Turns edits into journal entries. The first edit starts a single-shot timer, whose end copies
 * the text and hands it with its path, base, caret and mode to the writer. The writer's answer
 * comes back through reported(), which shows or withdraws the notice. Saving, closing or undoing
 * to the saved text ends in discard().
 */
#include "document/DocumentJournal.h"

#include <QUuid>

#include "document/JournalWriter.h"
#include "document/MarkdownDocument.h"
#include "shell/Localization.h"
#include "source/SourceView.h"
#include "window/EditorLayout.h"
#include "window/EditorWindow.h"
#include "window/NoticeBar.h"

// A given id stands for an entry that already exists, so written_ starts true and discard()
// removes it even if nothing is written here. The test sees the member id_, which is declared, and
// so initialised, before written_.
DocumentJournal::DocumentJournal(MarkdownDocument& document, JournalWriter& writer, int delay, QString id)
    : document_(document), writer_(writer), id_(std::move(id)), written_(!id_.isEmpty()) {
    if (id_.isEmpty()) id_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    due_.setSingleShot(true);
    due_.setInterval(delay);
    connect(&due_, &QTimer::timeout, this, &DocumentJournal::writeNow);
    connect(&writer_, &JournalWriter::written, this, &DocumentJournal::reported);
}

DocumentJournal::~DocumentJournal() = default;

void DocumentJournal::attach(EditorWindow& editor) {
    connect(editor.text(), &MultiCursorView::edited, this, &DocumentJournal::edited);
    connect(&editor, &EditorWindow::editedChanged, this, &DocumentJournal::editedChanged);
}

// With a delay of 1000 ms, edits at 0, 400 and 900 ms lead to one write at 1000 ms; the next edit
// starts a new wait.
void DocumentJournal::edited() {
    // Not restarted by every keystroke: continuous typing is journalled once a delay too.
    if (document_.isDocumentEdited() && !due_.isActive()) due_.start();
}

void DocumentJournal::editedChanged(bool edited) {
    if (edited)
        this->edited();
    else
        discard();
}

void DocumentJournal::writeDue() {
    if (due_.isActive()) writeNow();
}

void DocumentJournal::writeNow() {
    // A call ahead of the timer covers the pending write too, so the same text is not written
    // twice.
    due_.stop();
    EditorWindow* editor = document_.windowController();
    if (!editor || !document_.isDocumentEdited()) return;
    // A snapshot still held by the writer is left to it; a new one is made beside it.
    if (!snapshot_.isDetached()) snapshot_ = QByteArray();
    editor->text()->copyUtf8(snapshot_);
    JournalEntry entry;
    // Shares the snapshot's storage instead of copying it. While the writer holds the entry,
    // snapshot_ is not detached, and the next write starts a fresh buffer.
    entry.text = snapshot_;
    entry.path = document_.fileURL().toLocalFile();
    entry.base = document_.base();
    entry.caret = editor->selection().location;
    entry.mode = static_cast<int>(editor->mode());
    entry.bom = document_.hasByteOrderMark();
    writer_.write(id_, std::move(entry));
    // Set when the entry is handed over, not when it is on disk, so discard() also asks for
    // removal after a write that is still pending or has failed.
    written_ = true;
}

void DocumentJournal::discard() {
    due_.stop();
    withdrawNotice();
    if (!written_) return;
    writer_.remove(id_);
    written_ = false;
}

void DocumentJournal::reported(const QString& id, const QString& error) {
    // One writer serves all the documents of a store, so reports about other entries arrive here
    // as well.
    if (id != id_) return;
    if (error.isEmpty()) {
        withdrawNotice();
        return;
    }
    // Said once: closed, the bar stays closed while writes keep failing. A question waiting in the bar is not hidden;
    // the next failed write tries again.
    EditorWindow* editor = document_.windowController();
    if (!notice_.isEmpty() || !editor || !document_.isDocumentEdited()) return;
    NoticeBar& bar = editor->layout().notice();
    if (!bar.message().isEmpty()) return;
    notice_ = Localization::text("Unsaved changes to “%1” cannot be kept for recovery: %2")
                  .arg(document_.displayName(), error);
    bar.present(notice_, {}, true);
}

void DocumentJournal::withdrawNotice() {
    if (notice_.isEmpty()) return;
    if (EditorWindow* editor = document_.windowController()) {
        NoticeBar& bar = editor->layout().notice();
        // Another message may have replaced ours since; that one stays. notice_ is cleared either
        // way, so a later failure can be told again.
        if (bar.message() == notice_) bar.dismiss();
    }
    notice_.clear();
}
