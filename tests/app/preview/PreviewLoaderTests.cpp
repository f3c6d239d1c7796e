/*
 * Loads the preview module by path at run time and checks both outcomes. A failed load yields a
 * null factory and an error text; a good one yields a factory that builds a preview inside the
 * host's window and renders its text.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QWebEngineView>

#include "FakeHost.h"
#include "preview/Preview.h"
#include "support/TestSupport.h"
#include "window/PreviewLoader.h"

namespace {

TEST(PreviewLoaderTest, AnythingButTheModuleLeavesNoEntryPointAndSaysWhy) {
    QTemporaryDir folder;
    QFile text(folder.filePath(QStringLiteral("libnot-a-module.so")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    // A real library that loads but lacks the factory, which is a different failure from a missing
    // file or one that is no library.
    const QString withoutEntryPoint =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    ASSERT_TRUE(QFile::exists(withoutEntryPoint));

    for (const QString& path : {folder.filePath(QStringLiteral("libmissing.so")), text.fileName(), withoutEntryPoint}) {
        const PreviewLoader loader(path);
        EXPECT_EQ(loader.make(), nullptr) << path.toStdString();
        EXPECT_FALSE(loader.error().isEmpty()) << path.toStdString();
    }
}

TEST(PreviewLoaderTest, TheModuleMakesAPreviewThatRendersInTheHostsReader) {
    // Declared before the host and the preview, so it is destroyed last, after the object whose
    // code it loaded.
    const PreviewLoader loader(QStringLiteral(QUILLORY_PREVIEW_MODULE_PATH));
    ASSERT_NE(loader.make(), nullptr) << loader.error().toStdString();
    EXPECT_TRUE(loader.error().isEmpty());

    FakeHost host;
    host.source = QStringLiteral("# Title\n");
    host.revisionCount = 1;
    std::unique_ptr<PreviewController> made(loader.make()(host));
    auto* preview = dynamic_cast<Preview*>(made.get());
    ASSERT_NE(preview, nullptr);
    host.preview = preview;
    EXPECT_EQ(made->view()->parentWidget(), host.reader());

    std::vector<int64_t> renders;
    QObject::connect(preview, &Preview::rendered, [&](int64_t revision) { renders.push_back(revision); });
    waitFor([&renders] { return !renders.empty(); });
    // Comparing the whole list also catches a second, needless render.
    EXPECT_EQ(renders, std::vector<int64_t>{1}) << "the page, served through its scheme, rendered the text";
    made->close();
}

}  // namespace
