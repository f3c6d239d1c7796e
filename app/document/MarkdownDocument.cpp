/*
 * Ties one document's text to its file, from reading through saving to closing. While there is no
 * view the text is in text_; with a view, the view holds it, so the methods here ask for the view
 * first. changes_ keeps the identity of the file version the text is based on, and is told of each
 * new path and each finished save. A save runs through saveTo, which moves the path, the base and
 * the saved mark only after the write has succeeded.
 */
#include "document/MarkdownDocument.h"

#include <QFileDialog>
#include <QFileInfo>
#include <utility>

#include "document/DocumentJournal.h"
#include "document/DocumentStore.h"
#include "document/DocumentView.h"
#include "document/ExternalChanges.h"
#include "document/FileReader.h"
#include "document/FileWriter.h"
#include "shell/Alerts.h"
#include "shell/Localization.h"

namespace {
// Copies nothing: the result points into `string` and is good only while that lives unchanged.
EditorCore::TextView textView(const QString& string) {
    return {reinterpret_cast<const char16_t*>(string.utf16()), static_cast<size_t>(string.size())};
}
}  // namespace

MarkdownDocument::MarkdownDocument(DocumentStore& store, int untitledNumber)
    : store_(store),
      untitledNumber_(untitledNumber),
      changes_(std::make_unique<ExternalChanges>(*this, notice_, store.watcher())) {
    connect(changes_.get(), &ExternalChanges::missingChanged, this, &MarkdownDocument::fileMissingChanged);
}

// Deleting through the unique_ptr members needs their complete types, which the includes above
// provide.
MarkdownDocument::~MarkdownDocument() = default;

void MarkdownDocument::setView(std::unique_ptr<DocumentView> view) { view_ = std::move(view); }

void MarkdownDocument::read(QByteArrayView bytes) {
    bool bom = false;
    QString text = FileReader::decode(bytes, &bom);
    show(std::move(text), bom);
}

// Unlike read, this also makes the file's identity the base of the text.
void MarkdownDocument::take(FileContents contents) {
    show(std::move(contents.text), contents.bom);
    changes_->setBase(contents.identity);
}

// Swaps in the file's newer text and leaves the base as it is. With a view, the text then equals
// the file's, so it is marked saved.
void MarkdownDocument::takeNewVersion(const FileContents& contents) {
    bom_ = contents.bom;
    if (!view_) {
        text_ = contents.text;
        return;
    }
    view_->replaceAll(contents.text);
    markSaved();
}

void MarkdownDocument::show(QString text, bool bom) {
    bom_ = bom;
    if (view_)
        view_->load(std::move(text));
    else
        text_ = std::move(text);
}

QByteArray MarkdownDocument::data() const {
    EditorCore::MarkdownFile file;
    file.bom = bom_;
    // A temporary string lives until this statement ends, by which time encode has returned its
    // own bytes.
    const std::string bytes = file.encode(textView(view_ ? view_->string() : text_));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The text alone: bom_ is not consulted here, while data() passes it to the encoder.
void MarkdownDocument::copyUtf8(QByteArray& into) const {
    if (view_)
        view_->copyUtf8(into);
    else
        into = text_.toUtf8();
}

bool MarkdownDocument::prepareSavePanel(QFileDialog& panel) const {
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilters({Localization::text("Markdown (*.md *.markdown *.mdown *.mkd *.mkdn *.txt)"),
                          Localization::text("All Files (*)")});
    panel.setDefaultSuffix(QStringLiteral("md"));
    // An untitled document starts in the workspace root, if there is one, under a name such as
    // "Untitled 2.md".
    if (fileURL_.isEmpty()) {
        if (const QString root = view_ ? view_->workspaceRoot() : QString(); !root.isEmpty()) panel.setDirectory(root);
        panel.selectFile(displayName() + QStringLiteral(".md"));
    } else {
        panel.selectFile(fileURL_.toLocalFile());
    }
    return true;
}

void MarkdownDocument::setFileURL(const QUrl& url) {
    const QUrl old = fileURL_;
    fileURL_ = url;
    // Saving again under the same name stops here, so the file is not followed anew and no signal
    // goes out.
    if (old == url) return;
    changes_->follow(url.toLocalFile());
    Q_EMIT renamed();
    Q_EMIT fileURLChanged();
}

// The file's name wins, then a given untitled name, then the number: 1 gives "Untitled", 2 gives
// "Untitled 2".
QString MarkdownDocument::displayName() const {
    if (!fileURL_.isEmpty()) return QFileInfo(fileURL_.toLocalFile()).fileName();
    if (!untitledName_.isEmpty()) return untitledName_;
    return untitledNumber_ > 1 ? Localization::text("Untitled %1").arg(untitledNumber_)
                               : Localization::text("Untitled");
}

void MarkdownDocument::setUntitledName(const QString& name) {
    untitledName_ = name;
    Q_EMIT renamed();
}

bool MarkdownDocument::isDocumentEdited() const { return view_ && view_->isEdited(); }

std::optional<FileIdentity> MarkdownDocument::base() const { return changes_->base(); }

void MarkdownDocument::setBase(std::optional<FileIdentity> identity) { changes_->setBase(identity); }

bool MarkdownDocument::isFileMissing() const { return changes_->isMissing(); }

void MarkdownDocument::noticeMissingFile() { changes_->updateMissing(); }

// A failed read returns before take, so text and base stay as they were.
Result<void> MarkdownDocument::readFromURL(const QUrl& url) {
    Result<FileContents> read = FileReader::read(url.toLocalFile());
    if (!read) return Result<void>::failure(read.error());
    take(std::move(read).value());
    return {};
}

// Leaves the path and the saved mark to saveTo. After a put-back the base moves only if it matched
// the file before the save; a base that already differed stays, so that difference is not hidden.
Result<FileIdentity> MarkdownDocument::writeToURL(const QUrl& url) {
    std::optional<InPlaceWrite::PutBack> putBack;
    Result<FileIdentity> written = FileWriter::write(url.toLocalFile(), data(), store_.saveRecordFolder(), &putBack);
    // The old text is back: the file is still the version the text is based on, though its time may have moved.
    if (putBack && url == fileURL_ && base() == putBack->before) setBase(putBack->after);
    return written;
}

bool MarkdownDocument::save() { return fileURL_.isEmpty() ? saveAs() : saveTo(fileURL_); }

bool MarkdownDocument::saveAs() {
    QFileDialog panel(dialogParent(), Localization::text("Save As"));
    if (!prepareSavePanel(panel) || panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return false;
    return saveTo(QUrl::fromLocalFile(panel.selectedFiles().constFirst()));
}

// True only once the text is in the file. Every refusal, cancel or failure before that leaves the
// path and the edited state alone, which canClose relies on to keep the document open.
bool MarkdownDocument::saveTo(const QUrl& url) {
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    const QString failed = Localization::text("The document “%1” could not be saved as “%2”.").arg(displayName(), name);
    // Two tabs of one file would each save over the other's text.
    const MarkdownDocument* open = store_.document(url);
    if (open && open != this) {
        Alerts::showError(dialogParent(), failed,
                          Localization::text("“%1” is open in another tab. Close that tab, or choose another name.")
                              .arg(open->displayName()));
        return false;
    }
    if (url == fileURL_) {
        // The file went away with its folder: the user says where it goes now.
        if (!QFileInfo(url.toLocalFile()).dir().exists()) return saveAs();
        // Asked only for the document's own file, since the base describes no other.
        if (changes_->confirmSave() == ExternalChanges::SaveDecision::cancel) return false;
    }
    const Result<FileIdentity> written = writeToURL(url);
    if (!written) {
        Alerts::showError(dialogParent(), failed, written.error());
        return false;
    }
    // The path comes first, so that changes_ follows the new file before it is given the identity
    // just written.
    setFileURL(url);
    changes_->saved(written.value());
    markSaved();
    store_.recent().note(url);
    return true;
}

void MarkdownDocument::revertToSaved() {
    if (fileURL_.isEmpty()) return;
    if (const Result<void> read = readFromURL(fileURL_); !read) {
        Alerts::showError(dialogParent(),
                          Localization::text("The document “%1” could not be reverted.").arg(displayName()),
                          read.error());
        return;
    }
    // Reached only after a successful read; a failed one keeps the undo steps along with the text.
    if (view_) view_->forgetUndo();
}

// Whether the document may go; it closes nothing itself. Choosing to save allows it only if the
// save succeeds, so a cancelled file panel also keeps the document open.
bool MarkdownDocument::canClose() {
    if (!isDocumentEdited() || closingWithoutSaving_) return true;
    if (view_) view_->present();
    switch (Alerts::askToSave(dialogParent(), displayName())) {
        case Alerts::SaveChoice::save:
            return save();
        case Alerts::SaveChoice::discard:
            return true;
        case Alerts::SaveChoice::cancel:
            return false;
    }
    return false;
}

// Asks nothing, so unsaved edits must be settled through canClose beforehand. The flag is set
// first, so a call made again during these steps returns at once. The view is told before it is
// destroyed, and `closed` goes out last, when the view is gone.
void MarkdownDocument::close() {
    if (closed_) return;
    closed_ = true;
    if (journal_) journal_->discard();
    changes_->follow({});
    if (view_) view_->windowWillClose();
    view_.reset();
    Q_EMIT closed(this);
}

void MarkdownDocument::startJournal(JournalWriter& writer, int delay, const QString& id) {
    // The new journal is built before any earlier one is destroyed.
    journal_ = std::make_unique<DocumentJournal>(*this, writer, delay, id);
}

// Drops the journal without calling discard, unlike close.
void MarkdownDocument::stopJournal() { journal_.reset(); }

bool MarkdownDocument::canRevert() const { return !fileURL_.isEmpty() && isDocumentEdited(); }

void MarkdownDocument::confirmRevert() {
    if (canRevert() && Alerts::confirmRevert(dialogParent(), displayName())) revertToSaved();
}

DocumentController& MarkdownDocument::controller() const { return store_.controller(); }

// Null without a view, which leaves the dialogs without a parent.
QWidget* MarkdownDocument::dialogParent() const { return view_ ? view_->dialogParent() : nullptr; }

void MarkdownDocument::markSaved() {
    if (view_) view_->markSaved();
}
