#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

#include "BlankPreview.h"
#include "document/MarkdownDocument.h"
#include "document/MarkdownDocumentController.h"
#include "shell/Alerts.h"
#include "shell/Settings.h"
#include "source/LatestWork.h"
#include "source/SourceView.h"
#include "support/TestSupport.h"
#include "window/DocumentFocus.h"
#include "window/DocumentWindow.h"
#include "window/EditorLayout.h"
#include "window/EditorWindow.h"
#include "window/TabGroupWindow.h"

// Shown editor windows of untitled documents, no stored preference, and nothing left open afterwards.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PreviewLifecycle::setFactory([](PreviewHost& host) { return std::make_unique<BlankPreview>(host); });
        Settings::make().remove(QStringLiteral("mode"));
        Alerts::capture([](const QString&, const QString&) {},
                        [](const QString&) { return Alerts::SaveChoice::discard; });
    }

    void TearDown() override {
        MarkdownDocumentController::shared().closeAll();
        settle();
        Settings::make().remove(QStringLiteral("mode"));
        Alerts::capture({}, {});
    }

    // A shown editor holding `text`, in a tab after `from` when given.
    static EditorWindow* editor(const QString& text = {}, EditorWindow* from = nullptr) {
        MarkdownDocument* document = MarkdownDocumentController::shared().makeUntitledDocument();
        document->addWindowController(std::make_unique<EditorWindow>(text));
        EditorWindow* editor = document->windowController();
        if (from) from->window()->addTabbedWindow(editor->window());
        editor->present();
        activate(editor);
        return editor;
    }

    static void activate(EditorWindow* editor) {
        TabGroupWindow* group = editor->window()->tabGroup();
        group->activateWindow();
        QApplication::setActiveWindow(group);
        settle();
    }

    static void settle() {
        // Files are read off the UI thread: their windows show once the reads are in.
        QApplication::processEvents();
        waitFor([] { return !MarkdownDocumentController::shared().isOpening(); });
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The outline menu of `window` as its header button shows it, once its headings are known; null when it does
    // not come.
    static std::unique_ptr<QMenu> outlineOf(EditorWindow* window) {
        auto shown = std::make_shared<std::unique_ptr<QMenu>>();
        window->outlineMenu([shown](std::unique_ptr<QMenu> menu) { *shown = std::move(menu); });
        LatestWork::settle();
        waitFor([shown] { return *shown != nullptr; });
        return std::move(*shown);
    }

    // Sends a key the way the window system does: to the focused widget, or to the active window.
    static void press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      bool autoRepeat = false) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    static void storeMode(const QVariant& value) { Settings::make().setValue(QStringLiteral("mode"), value); }
};
