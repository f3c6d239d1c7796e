#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "document/FileIdentity.h"

class BackgroundRead;
class DocumentNotice;
class FileWatcher;
class MarkdownDocument;

// Keeps a document in step with its file while other programs change it. The file is watched: when it changes, an
// unedited document takes the new version in place (one undo step, caret and scroll kept); an edited one shows a bar
// above the text and changes nothing until the user chooses Reload or Keep My Version. A file that vanishes puts a
// note in the title and keeps the text. Before a save over the file, a change the watcher missed is caught by
// comparing the file's identity with the one the text is based on, and the user is asked.
class ExternalChanges final : public QObject {
    Q_OBJECT

public:
    enum class SaveDecision { write, cancel };

    // Questions go to the document's `notice`.
    ExternalChanges(MarkdownDocument& document, DocumentNotice& notice, FileWatcher& watcher);
    ~ExternalChanges() override;

    // The version of the file the text is based on: as read, as last written, or as the user chose to keep; none when
    // there was no file.
    void setBase(std::optional<FileIdentity> identity);
    const std::optional<FileIdentity>& base() const { return base_; }
    // Follows the file at `path` from now on; an empty path follows nothing.
    void follow(const QString& path);
    // The document's file was written: `identity` is the new base, and the bar has nothing more to say.
    void saved(const FileIdentity& identity);
    bool isMissing() const { return missing_; }
    // Looks whether the file is still there, and only that.
    void updateMissing();

    // Before writing over the document's own file: asks when the file on disk is no longer the one the text is based
    // on. Revert takes the version on disk (as one undo step) and writes nothing.
    SaveDecision confirmSave();
    // Compares the file on disk with the base and acts on a difference; the watcher calls it.
    void check();

Q_SIGNALS:
    void missingChanged(bool missing);

private:
    // Reads the file and puts its text in place; an edited document takes it only when `replacingEdits`.
    void reload(bool replacingEdits);
    void offerReload();
    void keepMyVersion();
    void setMissing(bool missing);

    MarkdownDocument& document_;
    DocumentNotice& notice_;
    FileWatcher& watcher_;
    QString path_;
    std::optional<FileIdentity> base_;
    // The version on disk that was already offered, or that could not be read: it is not offered again.
    std::optional<FileIdentity> handled_;
    bool missing_ = false;
    QPointer<BackgroundRead> reading_;
};
