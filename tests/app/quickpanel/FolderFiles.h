#pragma once

#include <EditorCore/ProjectItem.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <vector>

#include "quickpanel/PanelFolder.h"

// A folder of files made for a test, and the file list a scan of it gives.
class FolderFiles {
public:
    FolderFiles() { dir.setAutoRemove(true); }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)); }

    void write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

    ProjectFiles scan() const {
        auto scanned =
            EditorCore::ProjectItem::scan(QFile::encodeName(dir.path()).toStdString(), {}, [] { return false; });
        return std::make_shared<const std::vector<EditorCore::ProjectItem::Ptr>>(std::move(scanned.files));
    }

    QTemporaryDir dir;
};

// A folder as the workspace shows it to the panel.
class FakeFolder final : public PanelFolder {
public:
    explicit FakeFolder(const FolderFiles& folder) : folder_(folder), files_(folder.scan()) {}

    QUrl root() const override { return QUrl::fromLocalFile(folder_.dir.path()); }
    ProjectFiles files() const override { return files_; }
    bool isScanning() const override { return scanning; }
    QList<QUrl> recent() const override { return recentFiles; }
    bool contains(const QUrl& url) const override { return url.toLocalFile().startsWith(folder_.dir.path() + '/'); }

    // A scan ended: the files as they are now.
    void rescan() {
        files_ = folder_.scan();
        scanning = false;
        Q_EMIT changed();
    }

    bool scanning = false;
    QList<QUrl> recentFiles;

private:
    const FolderFiles& folder_;
    ProjectFiles files_;
};
