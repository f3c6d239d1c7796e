#include "document/DocumentJournal.h"

#include <QUuid>

#include "document/DocumentNotice.h"
#include "document/DocumentView.h"
#include "document/JournalWriter.h"
#include "document/MarkdownDocument.h"
#include "shell/Localization.h"

DocumentJournal::DocumentJournal(MarkdownDocument& document, JournalWriter& writer, int delay, QString id)
    : document_(document), writer_(writer), id_(std::move(id)), written_(!id_.isEmpty()) {
    if (id_.isEmpty()) id_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    due_.setSingleShot(true);
    due_.setInterval(delay);
    connect(&due_, &QTimer::timeout, this, &DocumentJournal::writeNow);
    connect(&writer_, &JournalWriter::written, this, &DocumentJournal::reported);
    connect(&document_, &MarkdownDocument::textEdited, this, &DocumentJournal::edited);
    connect(&document_, &MarkdownDocument::editedChanged, this, &DocumentJournal::editedChanged);
}

DocumentJournal::~DocumentJournal() = default;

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
    const DocumentView* view = document_.view();
    if (!view || !document_.isDocumentEdited()) return;
    // A snapshot still held by the writer is left to it; a new one is made beside it.
    if (!snapshot_.isDetached()) snapshot_ = QByteArray();
    document_.copyUtf8(snapshot_);
    JournalEntry entry;
    entry.text = snapshot_;
    entry.path = document_.fileURL().toLocalFile();
    entry.base = document_.base();
    entry.caret = view->caret();
    entry.mode = static_cast<int>(view->mode());
    entry.bom = document_.hasByteOrderMark();
    writer_.write(id_, std::move(entry));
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
    if (id != id_) return;
    if (error.isEmpty()) {
        withdrawNotice();
        return;
    }
    // Said once: closed, the bar stays closed while writes keep failing. A question waiting in the bar is not hidden;
    // the next failed write tries again.
    if (!notice_.isEmpty() || !document_.isDocumentEdited()) return;
    DocumentNotice& notice = document_.notice();
    if (!notice.message().isEmpty()) return;
    notice_ = Localization::text("Unsaved changes to “%1” cannot be kept for recovery: %2")
                  .arg(document_.displayName(), error);
    notice.present(notice_, {}, true);
}

void DocumentJournal::withdrawNotice() {
    if (notice_.isEmpty()) return;
    if (document_.notice().message() == notice_) document_.notice().dismiss();
    notice_.clear();
}
