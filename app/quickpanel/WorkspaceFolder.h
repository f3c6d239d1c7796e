#pragma once

#include <memory>

#include "quickpanel/PanelFolder.h"

class Workspace;

// A workspace as the quick panel reads it. Its files reach the background searches as one shared list, taken
// when a scan delivers them, never copied on a keystroke.
class WorkspaceFolder final : public PanelFolder {
    Q_OBJECT

public:
    // The panel's view of `workspace`: made once, and gone with the workspace.
    static WorkspaceFolder* of(const std::shared_ptr<Workspace>& workspace);

    QUrl root() const override;
    ProjectFiles files() const override;
    bool isScanning() const override;
    QList<QUrl> recent() const override;
    bool contains(const QUrl& url) const override;

private:
    explicit WorkspaceFolder(Workspace& workspace);

    Workspace& workspace_;
    mutable ProjectFiles files_;  // the files of the last delivery, shared once asked for
};
