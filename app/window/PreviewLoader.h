#pragma once

#include <QString>

#include "preview/PreviewController.h"

// Loads the preview's module, which holds the web engine, so that only a window showing a preview pays
// for it. The module stays loaded for the rest of the process.
class PreviewLoader {
public:
    // The module installed with the executable (ResourcePaths), loaded on the first call; a failure is logged once.
    static const PreviewLoader& shared();

    explicit PreviewLoader(const QString& path);

    // The module's entry point; none when the module could not be loaded.
    MakePreview* make() const { return make_; }
    // Why the module could not be loaded; empty when it was.
    const QString& error() const { return error_; }

private:
    MakePreview* make_ = nullptr;
    QString error_;
};
