#pragma once

#include <EditorCore/MarkdownFile.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

#include "document/DocumentNotice.h"
#include "document/FileIdentity.h"
#include "shell/Document.h"
#include "shell/DocumentMenuTarget.h"
#include "shell/Result.h"

class DocumentJournal;
class DocumentStore;
class DocumentView;
class ExternalChanges;
class JournalWriter;
class QFileDialog;
class QWidget;
struct FileContents;

// One open file: the byte order mark of the last read, the file it belongs to and the one window that shows it
// (DocumentView). The source view of the window holds the only copy of the text; until the window exists the
// document keeps the text of the last read for it. Beside it: the file's changes by other programs (ExternalChanges),
// the recovery journal of its unsaved edits (DocumentJournal) and what either has to tell the user (DocumentNotice),
// which the window shows.
class MarkdownDocument : public QObject, public Document, public DocumentMenuTarget {
    Q_OBJECT

public:
    // An untitled document of `store`: the decoding of zero bytes. `untitledNumber` tells it apart from the others.
    explicit MarkdownDocument(DocumentStore& store, int untitledNumber = 1);
    ~MarkdownDocument() override;

    DocumentStore& store() const { return store_; }
    // The window that shows the document from now on, which the document owns.
    void setView(std::unique_ptr<DocumentView> view);
    DocumentView* view() const { return view_.get(); }
    // The text of the last read, handed over (without a copy) to the window made to show it.
    QString takeTextForView() { return std::exchange(text_, QString()); }

    // Decodes `bytes` and shows the text when a window exists. Throws EditorCore::InapplicableEncoding and
    // then changes nothing.
    void read(QByteArrayView bytes);
    // The text of a read of the document's file, which becomes the version the document is based on.
    void take(FileContents contents);
    // A new version of the document's file, put in place of the text as one undo step; the document is then unedited.
    void takeNewVersion(const FileContents& contents);
    QByteArray data() const;  // the bytes to store: the live text, with the byte order mark as read
    // The live text as UTF-8, copied into `into` (its storage reused when not shared).
    void copyUtf8(QByteArray& into) const;
    bool hasByteOrderMark() const { return bom_; }
    void setByteOrderMark(bool bom) { bom_ = bom; }
    bool prepareSavePanel(QFileDialog& panel) const;

    QUrl fileURL() const override { return fileURL_; }
    void setFileURL(const QUrl& url);
    QString displayName() const override;
    // The name an untitled document shows in place of "Untitled" (a saved version shown for comparison).
    void setUntitledName(const QString& name);
    DocumentController& controller() const override;
    int untitledNumber() const { return untitledNumber_; }
    bool isDocumentEdited() const;
    // The version of the file the text is based on; none when there is no file.
    std::optional<FileIdentity> base() const;
    void setBase(std::optional<FileIdentity> identity);
    // The file was deleted or moved away since the document read or wrote it (fileMissingChanged says when).
    bool isFileMissing() const;
    // Looks whether the file is still on disk (the title says when it is not).
    void noticeMissingFile();

    // Reads the file at `url`; on failure nothing changes.
    Result<void> readFromURL(const QUrl& url);
    // Writes the file at `url` so that it stays what it was (FileWriter): the identity of the file written, or why
    // nothing was; on failure the old file stays whole, and the document's version of it too.
    Result<FileIdentity> writeToURL(const QUrl& url);

    // The user's commands; failures are shown with the standard error alert.
    bool save() override;
    bool saveAs() override;
    bool saveTo(const QUrl& url);
    bool canRevert() const override;
    void confirmRevert() override;
    void revertToSaved();
    // Asks to save when edited; false when the user cancels or the save fails.
    bool canClose();
    // While the application quits: the person chose not to save, so closing asks no more (false again after a
    // Cancel at a later question).
    void setClosingWithoutSaving(bool chosen) { closingWithoutSaving_ = chosen; }
    // Closes the window and leaves the document controller; the document is deleted later.
    void close();

    // Journals the unsaved edits with `writer` from now on, taking over the entry `id` when given.
    void startJournal(JournalWriter& writer, int delay, const QString& id = {});
    // Stops journalling and leaves any entry in place, as a crash would.
    void stopJournal();
    DocumentJournal* journal() const { return journal_.get(); }
    DocumentNotice& notice() { return notice_; }

    QWidget* dialogParent() const;

Q_SIGNALS:
    void editedChanged(bool edited);
    // The text changed, by the user or by a command.
    void textEdited();
    void fileURLChanged();
    // The name shown for the document changed (a new file, an untitled one named).
    void renamed();
    void fileMissingChanged(bool missing);
    void closed(MarkdownDocument* document);

private:
    // Takes the text of a read: into the window when there is one, kept for it otherwise.
    void show(QString text, bool bom);
    void markSaved();

    // The byte order mark of the last read, written again by every save.
    bool bom_ = false;
    // The text of the last read until the window takes it over (takeTextForView), empty after that.
    QString text_;
    DocumentStore& store_;
    std::unique_ptr<DocumentView> view_;
    QUrl fileURL_;
    QString untitledName_;
    int untitledNumber_;
    bool closed_ = false;
    bool closingWithoutSaving_ = false;
    DocumentNotice notice_;
    std::unique_ptr<ExternalChanges> changes_;
    std::unique_ptr<DocumentJournal> journal_;
};
