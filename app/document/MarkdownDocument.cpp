#include "document/MarkdownDocument.h"

#include "shell/Alerts.h"
#include "shell/Localization.h"
#include "document/MarkdownDocumentController.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace {

EditorCore::TextView textView(const QString& string) {
    return {reinterpret_cast<const char16_t*>(string.utf16()), static_cast<size_t>(string.size())};
}

// Decodes `data` into `text`, which has room for one unit a byte; `data` may lie in the back half of the
// text's own storage. Throws EditorCore::InapplicableEncoding.
void decodeInto(QString& text, std::string_view data, bool* bom) {
    const EditorCore::DecodedMarkdownFile result = EditorCore::decodeMarkdownFile(
        data, std::span(reinterpret_cast<char16_t*>(text.data()), static_cast<size_t>(text.size())));
    text.truncate(static_cast<qsizetype>(result.length));
    // Text far from ASCII takes fewer units than bytes; give back the room it did not use.
    if (text.capacity() - text.size() > text.size() / 4) text.squeeze();
    *bom = result.bom;
}

// The text of file bytes. Throws EditorCore::InapplicableEncoding.
QString decoded(QByteArrayView bytes, bool* bom) {
    QString text(bytes.size(), Qt::Uninitialized);
    decodeInto(text, std::string_view(bytes.data(), static_cast<size_t>(bytes.size())), bom);
    return text;
}

// The text of the whole of `file`, opened unbuffered, or nothing when it cannot be read. A file whose size
// is known is read into the back half of the text's own storage and decoded there: no buffer for the bytes
// (fresh memory is what costs most in opening a large file). Throws EditorCore::InapplicableEncoding.
std::optional<QString> readText(QFile& file, bool* bom) {
    const qint64 size = file.size();
    if (!file.isSequential() && size > 0) {
        QString text(size, Qt::Uninitialized);
        char* back = reinterpret_cast<char*>(text.data()) + size;
        const qint64 read = file.read(back, size);
        char beyond;
        if (read == size && file.read(&beyond, 1) == 0) {
            decodeInto(text, std::string_view(back, static_cast<size_t>(size)), bom);
            return text;
        }
        // Unreadable, or it changed size while being read: read what it holds now.
        if (read < 0 || !file.seek(0)) return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return decoded(bytes, bom);
}
}  // namespace

MarkdownDocument::MarkdownDocument(int untitledNumber) : untitledNumber_(untitledNumber) {}

MarkdownDocument::~MarkdownDocument() = default;

void MarkdownDocument::makeWindowControllers() {
    // The window takes the string over without a copy; the document keeps none.
    addWindowController(std::make_unique<EditorWindow>(std::exchange(text_, QString())));
}

void MarkdownDocument::addWindowController(std::unique_ptr<EditorWindow> controller) {
    editor_ = std::move(controller);
    editor_->setDocument(this);
    connect(editor_.get(), &EditorWindow::editedChanged, this, &MarkdownDocument::editedChanged);
}

void MarkdownDocument::read(QByteArrayView bytes) {
    bool bom = false;
    QString text = decoded(bytes, &bom);
    show(std::move(text), bom);
}

void MarkdownDocument::show(QString text, bool bom) {
    bom_ = bom;
    if (editor_) editor_->load(text);
    else text_ = std::move(text);
}

QByteArray MarkdownDocument::data() const {
    EditorCore::MarkdownFile file;
    file.bom = bom_;
    const std::string bytes = file.encode(textView(editor_ ? editor_->string() : text_));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool MarkdownDocument::prepareSavePanel(QFileDialog& panel) const {
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilters({Localization::text("Markdown (*.md *.markdown *.mdown *.mkd *.mkdn *.txt)"), Localization::text("All Files (*)")});
    panel.setDefaultSuffix(QStringLiteral("md"));
    if (fileURL_.isEmpty()) panel.selectFile(displayName() + QStringLiteral(".md"));
    else panel.selectFile(fileURL_.toLocalFile());
    return true;
}

void MarkdownDocument::setFileURL(const QUrl& url) {
    const QUrl old = fileURL_;
    fileURL_ = url;
    if (old == url) return;
    if (editor_) editor_->documentRenamed();
    Q_EMIT fileURLChanged();
}

QString MarkdownDocument::displayName() const {
    if (!fileURL_.isEmpty()) return QFileInfo(fileURL_.toLocalFile()).fileName();
    return untitledNumber_ > 1 ? Localization::text("Untitled %1").arg(untitledNumber_) : Localization::text("Untitled");
}

bool MarkdownDocument::isDocumentEdited() const { return editor_ && editor_->isEdited(); }

Result<void> MarkdownDocument::readFromURL(const QUrl& url) {
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isDir()) return Result<void>::failure(Localization::text("It is a folder, not a file."));
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return Result<void>::failure(source.errorString());
    bool bom = false;
    std::optional<QString> text;
    try {
        text = readText(source, &bom);
    } catch (const EditorCore::InapplicableEncoding&) {
        return Result<void>::failure(Localization::text("The file is not UTF-8 text, or it holds a NUL character."));
    }
    if (!text) return Result<void>::failure(source.errorString());
    show(std::move(*text), bom);
    return {};
}

Result<void> MarkdownDocument::writeToURL(const QUrl& url) {
    // QSaveFile writes beside the target and renames over it, following a symbolic link to its target,
    // so a failure at any point leaves the old file as it was.
    QSaveFile target(url.toLocalFile());
    const QByteArray bytes = data();
    // Unbuffered, so that a short write (a full disk) shows here rather than vanishing in a late flush.
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || target.write(bytes) != bytes.size() ||
        !target.commit())
        return Result<void>::failure(target.errorString());
    return {};
}

bool MarkdownDocument::save() { return fileURL_.isEmpty() ? saveAs() : saveTo(fileURL_); }

bool MarkdownDocument::saveAs() {
    QFileDialog panel(dialogParent(), Localization::text("Save As"));
    if (!prepareSavePanel(panel) || panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return false;
    return saveTo(QUrl::fromLocalFile(panel.selectedFiles().constFirst()));
}

bool MarkdownDocument::saveTo(const QUrl& url) {
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    const QString failed =
        Localization::text("The document “%1” could not be saved as “%2”.").arg(displayName(), name);
    // Two tabs of one file would each save over the other's text.
    const MarkdownDocument* open = MarkdownDocumentController::shared().document(url);
    if (open && open != this) {
        Alerts::showError(dialogParent(), failed,
                          Localization::text("“%1” is open in another tab. Close that tab, or choose another name.")
                              .arg(open->displayName()));
        return false;
    }
    if (const Result<void> written = writeToURL(url); !written) {
        Alerts::showError(dialogParent(), failed, written.error());
        return false;
    }
    setFileURL(url);
    markSaved();
    MarkdownDocumentController::shared().recent().note(url);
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
    if (editor_) editor_->forgetUndo();
}

bool MarkdownDocument::canClose() {
    if (!isDocumentEdited()) return true;
    if (editor_) editor_->present();
    switch (Alerts::askToSave(dialogParent(), displayName())) {
    case Alerts::SaveChoice::save: return save();
    case Alerts::SaveChoice::discard: return true;
    case Alerts::SaveChoice::cancel: return false;
    }
    return false;
}

void MarkdownDocument::close() {
    if (closed_) return;
    closed_ = true;
    if (editor_) editor_->windowWillClose();
    editor_.reset();
    Q_EMIT closed(this);
}

bool MarkdownDocument::canRevert() const { return !fileURL_.isEmpty() && isDocumentEdited(); }

void MarkdownDocument::confirmRevert() {
    if (canRevert() && Alerts::confirmRevert(dialogParent(), displayName())) revertToSaved();
}

DocumentController& MarkdownDocument::controller() const { return MarkdownDocumentController::shared(); }

QWidget* MarkdownDocument::dialogParent() const { return editor_ ? editor_->window() : nullptr; }

void MarkdownDocument::markSaved() {
    if (editor_) editor_->markSaved();
}
