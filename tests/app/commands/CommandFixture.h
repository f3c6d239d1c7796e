#pragma once

#include <EditorCore/Text.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <functional>
#include <ostream>
#include <vector>

#include "../window/WindowFixture.h"
#include "shell/Application.h"
#include "shell/ExtraCommand.h"
#include "shell/ResponderChain.h"
#include "support/TestSupport.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace EditorCore {
inline void PrintTo(const TextRange& range, std::ostream* out) {
    *out << '(' << range.location << ", " << range.length << ')';
}
}  // namespace EditorCore

// Editor windows under the application's real menus: commands run as a person runs them, by an item travelling
// the focus chain from the source view. Alerts and the alert sound are recorded instead of shown.
class CommandFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        application.setDocumentController(&MarkdownDocumentController::shared());
        application.makeMenu();
        Alerts::captureInformation(
            [this](const QString& message, const QString& detail) { information.push_back(message + "\n" + detail); },
            [this] { ++beeps; });
    }

    void TearDown() override {
        Alerts::captureInformation({}, {});
        WindowFixture::TearDown();
    }

    // The menu item made from the command table's row titled `title` (Insert submenu included).
    QAction* extra(const QString& title) const { return extraItem(application.menus(), title); }

    QAction* item(CommandId id) const { return application.item(id); }

    // Validates and performs `item` as its menu or its shortcut does; false when it was disabled.
    bool run(QAction* item, EditorWindow* window) { return application.chain().perform(item, window->text()); }

    bool enabled(QAction* item, EditorWindow* window, QString* reason = nullptr) {
        const Availability availability = application.chain().validate(item, window->text());
        if (reason) *reason = availability.reason;
        return availability.enabled;
    }

    static void select(EditorWindow* window, std::vector<EditorCore::TextRange> ranges) {
        window->text()->selectRanges(ranges);
    }

    Application application;
    std::vector<QString> information;
    int beeps = 0;
};
