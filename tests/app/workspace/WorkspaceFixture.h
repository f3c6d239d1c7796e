#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "commands/CommandFixture.h"
#include "support/TestSupport.h"
#include "workspace/BackgroundRelease.h"
#include "workspace/FileSidebar.h"
#include "workspace/FileTree.h"
#include "workspace/ProjectTreeModel.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceBinding.h"

// A folder of notes in a temporary directory, shown editor windows under the application's menus, and nothing left
// open afterwards.
class WorkspaceFixture : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        Alerts::capture([this](const QString& message, const QString&) { errors.push_back(message); },
                        [](const QString&) { return Alerts::SaveChoice::discard; });
        root = QDir::cleanPath(folder.path());
    }

    void TearDown() override {
        CommandFixture::TearDown();
        BackgroundRelease::wait();
    }

    // Writes `name` (folders made as needed) below the root and returns its path.
    QString write(const QString& name, const QByteArray& bytes = "text\n") const {
        const QString path = root + '/' + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    QString mkdir(const QString& name) const {
        QDir().mkpath(root + '/' + name);
        return root + '/' + name;
    }

    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    // Waits for the scan under way (and any that follows) to be delivered.
    static bool scanned(const Workspace& workspace) {
        return waitFor([&workspace] { return !workspace.scanning(); });
    }

    static FileSidebar* sidebar(const EditorWindow* editor) {
        const auto* binding = dynamic_cast<const WorkspaceBinding*>(editor->folder());
        return binding ? &binding->fileSidebar() : nullptr;
    }

    // An editor of the untitled kind, shown, attached to a new workspace of the root, its first scan delivered.
    EditorWindow* editorInFolder(EditorWindow* from = nullptr) {
        EditorWindow* shown = editor({}, from);
        WorkspaceBinding::attach(*shown, from ? Workspace::of(*from) : Workspace::make(root));
        EXPECT_TRUE(scanned(*Workspace::of(*shown)));
        return shown;
    }

    // The names of the visible rows of a sidebar's outline, indented two spaces a level.
    static QStringList rows(FileSidebar& sidebar) {
        QStringList names;
        const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int row = 0; row < sidebar.model().rowCount(parent); ++row) {
                const QModelIndex index = sidebar.model().index(row, 0, parent);
                names.append(QString(depth * 2, ' ') + index.data().toString());
                if (sidebar.outline().isExpanded(index)) walk(index, depth + 1);
            }
        };
        walk({}, 0);
        return names;
    }

    static QModelIndex row(FileSidebar& sidebar, const QString& relativePath) {
        return sidebar.model().indexOf(
            QFile::encodeName(QDir::cleanPath(sidebarRoot(sidebar) + '/' + relativePath)).toStdString());
    }

    static QString sidebarRoot(FileSidebar& sidebar) {
        return QFile::decodeName(sidebar.model().root()->urlBytes().data());
    }

    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    QTemporaryDir folder;
    QString root;
    std::vector<QString> errors;
};
