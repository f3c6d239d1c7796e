#pragma once

#include "shell/Document.h"
#include "shell/DocumentMenuTarget.h"
#include "shell/Result.h"

#include <EditorCore/MarkdownFile.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class EditorWindow;
class QFileDialog;
class QWidget;

// One open file: the byte order mark of the last read, the file it belongs to and its one editor window.
// The source view of the window holds the only copy of the text; until the window exists the document
// keeps the text of the last read for it.
class MarkdownDocument : public QObject, public Document, public DocumentMenuTarget {
    Q_OBJECT

public:
    // An untitled document: the decoding of zero bytes. `untitledNumber` tells it apart from the others.
    explicit MarkdownDocument(int untitledNumber = 1);
    ~MarkdownDocument() override;

    void makeWindowControllers();
    void addWindowController(std::unique_ptr<EditorWindow> controller);
    EditorWindow* windowController() const { return editor_.get(); }

    // Decodes `bytes` and shows the text when a window exists. Throws EditorCore::InapplicableEncoding and
    // then changes nothing.
    void read(QByteArrayView bytes);
    QByteArray data() const;  // the bytes to store: the live text, with the byte order mark as read
    bool prepareSavePanel(QFileDialog& panel) const;

    QUrl fileURL() const override { return fileURL_; }
    void setFileURL(const QUrl& url);
    QString displayName() const override;
    DocumentController& controller() const override;
    int untitledNumber() const { return untitledNumber_; }
    bool isDocumentEdited() const;

    // Reads the file at `url`; on failure nothing changes.
    Result<void> readFromURL(const QUrl& url);
    // Replaces the file at `url` atomically; on failure the old file stays whole.
    Result<void> writeToURL(const QUrl& url);

    // The user's commands; failures are shown with the standard error alert.
    bool save() override;
    bool saveAs() override;
    bool saveTo(const QUrl& url);
    bool canRevert() const override;
    void confirmRevert() override;
    void revertToSaved();
    // Asks to save when edited; false when the user cancels or the save fails.
    bool canClose();
    // Closes the window and leaves the document controller; the document is deleted later.
    void close();


Q_SIGNALS:
    void editedChanged(bool edited);
    void fileURLChanged();
    void closed(MarkdownDocument* document);

private:
    // Takes the text of a read: into the window when there is one, kept for it otherwise.
    void show(QString text, bool bom);
    QWidget* dialogParent() const;
    void markSaved();

    // The byte order mark of the last read, written again by every save.
    bool bom_ = false;
    // The text of the last read until the window takes it over (makeWindowControllers), empty after that.
    QString text_;
    std::unique_ptr<EditorWindow> editor_;
    QUrl fileURL_;
    int untitledNumber_;
    bool closed_ = false;
};
