#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class EditorWindow;
class JournalWriter;
class MarkdownDocument;

// Keeps one document's unsaved edits in the recovery journal. An edit makes an entry due a short while later (a
// second: whatever happens, at most the last second of typing is lost); the entry goes when the document is saved,
// undone to its saved text or closed. The text is copied on the UI thread, as it is in the view, and everything else
// happens on the writer's thread. When the entry cannot be written, the bar above the text says so once, and goes
// when a write works again or nothing unsaved is left.
class DocumentJournal final : public QObject {
    Q_OBJECT

public:
    // `id` names an entry this document takes over (one recovered); empty for a new one.
    DocumentJournal(MarkdownDocument& document, JournalWriter& writer, int delay, QString id = {});
    // Leaves the entry where it is, as a crash would.
    ~DocumentJournal() override;

    QString id() const { return id_; }
    // Follows the edits of the document's window.
    void attach(EditorWindow& editor);
    // Writes a due entry at once (the application lost the focus).
    void writeDue();
    // Writes the entry now, due or not, when the document is edited.
    void writeNow();
    // Removes the entry at once (the document was saved or closed).
    void discard();

private:
    void edited();
    void editedChanged(bool edited);
    void reported(const QString& id, const QString& error);
    void withdrawNotice();

    MarkdownDocument& document_;
    JournalWriter& writer_;
    QString id_;
    QTimer due_;
    bool written_ = false;
    // What the bar says of a journal that cannot be written; empty while it works.
    QString notice_;
    // The last snapshot; its storage is reused once the writer has let go of it.
    QByteArray snapshot_;
};
