#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../commands/CommandFixture.h"
#include "FolderFiles.h"
#include "quickpanel/CommandResults.h"
#include "quickpanel/PanelSurface.h"
#include "quickpanel/PanelTab.h"
#include "quickpanel/PanelViews.h"
#include "quickpanel/QuickPanel.h"
#include "quickpanel/ResultList.h"
#include "quickpanel/SearchField.h"
#include "quickpanel/ShortcutMap.h"
#include "quickpanel/WorkspaceFolder.h"
#include "window/EditorFolder.h"
#include "window/EditorRoot.h"
#include "workspace/Workspace.h"

inline void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(" | ").toStdString(); }

inline QString englishTitle(const QAction* item) { return item->property("englishTitle").toString(); }

// Editor windows under the real menus with the quick panel installed; a window may show a folder of files made
// for the test. Keys are pressed as the window system delivers them, through Qt's shortcut map.
class PanelFixture : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        QuickPanel::install();
        // The test's folder for the window that shows it; every other window has its workspace, if any.
        QuickPanel::setFolders([this](const EditorWindow& editor) -> PanelFolder* {
            if (&editor == folderEditor) return shownFolder.get();
            return WorkspaceFolder::of(Workspace::of(editor));
        });
        CommandResults::forgetRecent();
    }

    void TearDown() override {
        QuickPanel::setFolders({});
        shownFolder.reset();
        CommandFixture::TearDown();
    }

    static QuickPanel* panel(const EditorWindow* editor) { return qobject_cast<QuickPanel*>(editor->quickPanel()); }
    static SearchField* field(const EditorWindow* editor) { return panel(editor)->views().input; }

    // Presses a key in whatever has the focus, as typed.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(target, key, modifiers);
        settle();
    }

    static void type(EditorWindow* editor, const QString& text) {
        field(editor)->setText(text);
        settle();
    }

    static QStringList titles(const EditorWindow* editor, int count = 1000) {
        QStringList shown;
        for (const QuickResult& row : panel(editor)->results().mid(0, count)) shown.append(row.title);
        return shown;
    }

    // The window shows the test's folder.
    FakeFolder& showFolder(EditorWindow* editor) {
        folderEditor = editor;
        shownFolder = std::make_unique<FakeFolder>(folder);
        return *shownFolder;
    }

    FolderFiles folder;
    std::unique_ptr<FakeFolder> shownFolder;
    const EditorWindow* folderEditor = nullptr;
};
