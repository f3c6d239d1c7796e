// The interface in Korean: every text a person sees in a window, its menus, tool tips, find bar, dialogs and
// alerts comes from a translation. Latin words may stay only where every interface keeps them: the product
// name, key names and the names of formats.
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include "../commands/CommandFixture.h"
#include "document/FileIdentity.h"
#include "document/JournalEntry.h"
#include "shell/Localization.h"
#include "shell/MainMenu.h"
#include "source/FindBar.h"
#include "window/EditorLayout.h"
#include "window/NoticeBar.h"

namespace {

const QSet<QString> latinWords{"Quillory", "Ctrl",   "Alt",   "Shift",    "Super",   "Up",     "Down",    "Tab", "PgUp",
                               "PgDown",   "Return", "Space", "Markdown", "HTML",    "URL",    "PDF",     "UTF", "NUL",
                               "Mermaid",  "LaTeX",  "KaTeX", "GNU",      "General", "Public", "License", "Aa"};

// The Latin words of `text` no translation accounts for; markup and file extensions are not words.
QStringList untranslated(QString text) {
    text.remove(QRegularExpression(QStringLiteral(R"(<[^>]*>)")));  // markup
    text.remove(QRegularExpression(QStringLiteral(R"(\.\w+)")));    // file extensions: "notes.md", "*.md"
    text.remove(QRegularExpression(QStringLiteral(R"(\(&\w\))")));  // a menu's mnemonic, "(&F)"
    QStringList words;
    for (auto match = QRegularExpression(QStringLiteral(R"([A-Za-z]{2,})")).globalMatch(text); match.hasNext();) {
        const QString word = match.next().captured();
        if (!latinWords.contains(word)) words << word;
    }
    return words;
}

class Korean : public CommandFixture {
protected:
    static void SetUpTestSuite() { Localization::install(QLocale(QLocale::Korean, QLocale::SouthKorea)); }

    void SetUp() override {
        CommandFixture::SetUp();
        found.clear();
    }

    // Records where `text` still shows English.
    void check(const QString& where, const QString& text) {
        const QStringList words = untranslated(text);
        if (!words.isEmpty()) found << where + ": “" + text + "” (" + words.join(u' ') + ")";
    }

    // Every text of the visible widgets under `root`: labels, buttons, fields, tool tips.
    void checkWidgets(const QString& where, QWidget* root) {
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(root)) continue;
            if (auto* label = qobject_cast<QLabel*>(widget)) check(where, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) check(where, button->text());
            if (auto* field = qobject_cast<QLineEdit*>(widget)) check(where, field->placeholderText());
            check(where, widget->toolTip());
        }
        check(where, root->windowTitle());
    }

    // Runs `show`, which opens a modal dialog, and checks the dialog before closing it.
    void checkModal(const QString& where, const std::function<void()>& show) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                seen = true;
                checkWidgets(where, dialog);
                if (auto* box = qobject_cast<QDialog*>(dialog)) box->reject();
            }
        });
        show();
        EXPECT_TRUE(seen) << where.toStdString();
    }

    QStringList found;
};

TEST_F(Korean, MenusToolTipsTabsAndTheFindBarAreKorean) {
    EditorWindow* window = editor(QStringLiteral("text"));
    forEachMenuItem(application.menus(), [this](QAction* item) { check(QStringLiteral("menu"), item->text()); });
    for (QMenu* menu : application.menus()) check(QStringLiteral("menu bar"), menu->title());
    check(QStringLiteral("menu"), application.mainMenu().openRecent()->title());

    checkWidgets(QStringLiteral("header"), window->layout().header());
    TabGroupWindow* group = window->window()->tabGroup();
    check(QStringLiteral("title"), group->windowTitle());
    QTabBar* tabs = group->findChild<QTabBar*>();
    for (int index = 0; index < tabs->count(); ++index) check(QStringLiteral("tab"), tabs->tabText(index));

    window->findText(FindAction::showReplace);
    settle();
    checkWidgets(QStringLiteral("find bar"), &window->text()->findBar());
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("\n")).toStdString();
}

TEST_F(Korean, DialogsAndAlertsAreKorean) {
    EditorWindow* window = editor(QStringLiteral("text"));
    Alerts::capture({}, {});
    Alerts::captureInformation({}, {});
    Alerts::captureConfirmations({});
    QWidget* parent = window->window();
    checkModal(QStringLiteral("save question"), [&] { Alerts::askToSave(parent, QStringLiteral("노트.md")); });
    checkModal(QStringLiteral("revert question"), [&] { Alerts::confirmRevert(parent, QStringLiteral("노트.md")); });
    checkModal(QStringLiteral("overwrite question"),
               [&] { Alerts::askToOverwrite(parent, QStringLiteral("노트.md")); });
    checkModal(QStringLiteral("error"), [&] {
        Alerts::showError(parent, Localization::text("The document “%1” could not be opened.").arg("노트.md"),
                          Localization::text("The file is not UTF-8 text, or it holds a NUL character."));
    });
    checkModal(QStringLiteral("about"), [&] { application.about(); });
    checkModal(QStringLiteral("default app"), [&] { application.setDefault(); });

    run(extra(QStringLiteral("Document Statistics")), window);
    settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            checkWidgets(QStringLiteral("statistics"), box);
            box->close();
        }

    MarkdownDocumentController::shared().panel(false, window);
    auto* open = window->window()->findChild<QFileDialog*>();
    ASSERT_TRUE(open);
    checkWidgets(QStringLiteral("open panel"), open);
    open->reject();
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("\n")).toStdString();
}

// The bar above the text, for a file changed elsewhere and for a recovered document, and the title of a file that is
// gone.
TEST_F(Korean, TheNoticeBarsAndTheTitleOfAMissingFileAreKorean) {
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("노트.md"));
    const auto writeFile = [&](const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    writeFile("saved\n");
    MarkdownDocumentController& controller = MarkdownDocumentController::shared();
    controller.setTimings({.journalDelay = 20, .watchDelay = 10, .progressDelay = 60'000});

    // A recovered document says so.
    JournalEntry entry;
    entry.text = "recovered\n";
    entry.path = file;
    entry.base = FileIdentity::ofPath(file);  // the version it was typed over: only a file that was there goes missing
    const QString root = folder.filePath(QStringLiteral("recovery"));
    QDir().mkpath(root + QStringLiteral("/ended"));
    QFile journal(root + QStringLiteral("/ended/one.journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(entry.encode());
    journal.close();
    controller.startJournal(root);
    ASSERT_EQ(controller.documents().size(), 1u);
    EditorWindow* window = controller.documents()[0]->windowController();
    NoticeBar& bar = window->layout().notice();
    ASSERT_FALSE(bar.message().isEmpty());
    checkWidgets(QStringLiteral("recovered bar"), &bar);

    // The file changes elsewhere while the document is edited.
    writeFile("theirs\n");
    ASSERT_TRUE(waitFor([&bar] { return bar.choices().size() == 2; }));
    checkWidgets(QStringLiteral("changed bar"), &bar);

    QFile::remove(file);
    EXPECT_TRUE(waitFor([&controller] { return controller.documents()[0]->isFileMissing(); }));
    EXPECT_TRUE(window->window()->windowTitle().contains(Localization::text("moved or deleted")));
    check(QStringLiteral("title"), window->window()->windowTitle());
    controller.stopJournal();
    controller.setTimings({});
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral("\n")).toStdString();
}

}  // namespace
