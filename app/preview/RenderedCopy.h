#pragma once

#include <QObject>
#include <QString>

class QMimeData;

// Puts the rendered document on the clipboard as Copy Rendered HTML does: as HTML, for mail and word
// processors, and beside it as the text a reader sees, for programs that take plain text only. The text
// is made off the UI thread, as a document of any size can be copied.
class RenderedCopy : public QObject {
    Q_OBJECT
public:
    explicit RenderedCopy(QObject* parent = nullptr) : QObject(parent) {}

    // The clipboard holds the copy once `copied` is emitted; a later copy supersedes one not yet done.
    void copy(const QString& html);
    static QMimeData* mimeData(const QString& html);

Q_SIGNALS:
    void copied();

private:
    quint64 latest = 0;
};
