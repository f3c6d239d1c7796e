#pragma once

#include <EditorCore/ProjectItem.h>

#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>
#include <vector>

// The editable files of a folder, as a scan listed them; shared with the background searches, never changed.
using ProjectFiles = std::shared_ptr<const std::vector<EditorCore::ProjectItem::Ptr>>;

// What the quick panel reads of the folder an editor window shows (its workspace): Quick Open ranks its files,
// Find in Folder searches their text, and both search again when it changes.
class PanelFolder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QUrl root() const = 0;
    // The editable files, in the scan's order; empty before the first scan ends.
    virtual ProjectFiles files() const = 0;
    // A scan is under way: what files() lists may be incomplete.
    virtual bool isScanning() const = 0;
    // The files of the folder opened lately, most recent first, each once.
    virtual QList<QUrl> recent() const = 0;
    virtual bool contains(const QUrl& url) const = 0;

Q_SIGNALS:
    // A scan delivered its files, or an editor was attached.
    void changed();
};
