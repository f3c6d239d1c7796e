/*
 * Opens an untitled document where no preview module can be loaded, then takes its window through
 * split, reading and source modes. The reader pane must hold a single message label while a
 * preview is wanted and none afterwards, and the text must still accept edits.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "document/MarkdownDocument.h"
#include "opening/MarkdownDocumentController.h"
#include "shell/Alerts.h"
#include "source/SourceView.h"
#include "window/EditorLayout.h"
#include "window/EditorWindow.h"
#include "window/PreviewLoader.h"

namespace {

void settle() {
    // Handling events may leave objects given to deleteLater() alive, so their deletion is sent
    // explicitly before a test looks at the widgets.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tests run from a folder with no preview module beside them, as an installation missing it would.
TEST(LivePreviewTest, WithoutTheModuleTheReaderPaneSaysSoAndTheSourceStaysUsable) {
    ASSERT_EQ(PreviewLoader::shared().make(), nullptr) << "no module beside the test executable";
    EXPECT_FALSE(PreviewLoader::shared().error().isEmpty());

    // The text is edited below, so closing could ask about saving; the answer is set to discard
    // beforehand.
    Alerts::capture([](const QString&, const QString&) {}, [](const QString&) { return Alerts::SaveChoice::discard; });
    MarkdownDocument* document = MarkdownDocumentController::shared().makeUntitledDocument();
    EditorWindow::attach(*document, std::make_unique<EditorWindow>(QStringLiteral("# Title\n")));
    EditorWindow* editor = EditorWindow::find(*document);
    editor->present();
    settle();

    for (const Mode mode : {Mode::split, Mode::reading}) {
        editor->setMode(mode, false);
        settle();
        ASSERT_NE(editor->preview(), nullptr);
        auto* message = qobject_cast<QLabel*>(editor->preview()->view());
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->parentWidget(), editor->layout().reader());
        EXPECT_TRUE(message->text().contains(QStringLiteral("not available")));
        EXPECT_EQ(editor->layout().reader()->findChildren<QLabel*>().size(), 1) << "said once";
        // Nothing is expected of these two calls except that they return while a label stands in
        // for the page.
        editor->preview()->refresh();
        editor->preview()->sync({3, 0.5, SourcePlace::Edge::none});
    }

    editor->setMode(Mode::source, false);
    settle();
    EXPECT_EQ(editor->preview(), nullptr);
    EXPECT_TRUE(editor->layout().reader()->findChildren<QLabel*>().isEmpty());
    editor->text()->insertText(QStringLiteral("more "));
    EXPECT_TRUE(editor->string().startsWith(QStringLiteral("more ")));

    MarkdownDocumentController::shared().closeAll();
    settle();
    Alerts::capture({}, {});
}

}  // namespace
