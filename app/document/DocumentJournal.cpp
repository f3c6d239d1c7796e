#include "document/DocumentJournal.h"

#include <QUuid>

#include "document/JournalWriter.h"
#include "document/MarkdownDocument.h"
#include "source/SourceView.h"
#include "window/EditorWindow.h"

DocumentJournal::DocumentJournal(MarkdownDocument& document, JournalWriter& writer, int delay, QString id)
    : document_(document), writer_(writer), id_(std::move(id)), written_(!id_.isEmpty()) {
    if (id_.isEmpty()) id_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    due_.setSingleShot(true);
    due_.setInterval(delay);
    connect(&due_, &QTimer::timeout, this, &DocumentJournal::writeNow);
}

DocumentJournal::~DocumentJournal() = default;

void DocumentJournal::attach(EditorWindow& editor) {
    connect(editor.text(), &MultiCursorView::edited, this, &DocumentJournal::edited);
    connect(&editor, &EditorWindow::editedChanged, this, &DocumentJournal::editedChanged);
}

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
    due_.stop();
    EditorWindow* editor = document_.windowController();
    if (!editor || !document_.isDocumentEdited()) return;
    // A snapshot still held by the writer is left to it; a new one is made beside it.
    if (!snapshot_.isDetached()) snapshot_ = QByteArray();
    editor->text()->copyUtf8(snapshot_);
    JournalEntry entry;
    entry.text = snapshot_;
    entry.path = document_.fileURL().toLocalFile();
    entry.base = document_.base();
    entry.caret = editor->selection().location;
    entry.mode = static_cast<int>(editor->mode());
    entry.bom = document_.hasByteOrderMark();
    writer_.write(id_, std::move(entry));
    written_ = true;
}

void DocumentJournal::discard() {
    due_.stop();
    if (!written_) return;
    writer_.remove(id_);
    written_ = false;
}
