// The quick panel in Korean: its prompts, tabs, hints, messages and the keyboard map's captions come from the
// translations; key names stay as the keys print them.
#include <QLabel>
#include <QPushButton>

#include "../commands/CommandFixture.h"
#include "quickpanel/ChordEditor.h"
#include "quickpanel/KeyCap.h"
#include "quickpanel/PanelTab.h"
#include "quickpanel/PanelViews.h"
#include "quickpanel/QuickPanel.h"
#include "quickpanel/SearchField.h"
#include "quickpanel/ShortcutMap.h"
#include "shell/Localization.h"

namespace {

// Gives each test an editor window whose texts are Korean: the translations are installed once for
// the suite, the quick panel before each test. The expected texts are literals, so rewording a
// translation means changing them here as well.
class KoreanPanel : public CommandFixture {
protected:
    static void SetUpTestSuite() { Localization::install(QLocale(QLocale::Korean, QLocale::SouthKorea)); }

    void SetUp() override {
        CommandFixture::SetUp();
        QuickPanel::install();
    }

    // The cast opens the concrete panel's views, results and message to the tests; it yields null
    // if the window's panel is of another class.
    static QuickPanel* panel(const EditorWindow* editor) { return qobject_cast<QuickPanel*>(editor->quickPanel()); }
};

TEST_F(KoreanPanel, PromptsTabsHintsMessagesAndCaptionsAreKorean) {
    EditorWindow* window = editor(QStringLiteral("# 제목\n"));
    window->showPanel(QuickMode::shortcuts);
    const PanelViews& views = panel(window)->views();
    EXPECT_EQ(views.input->placeholderText(), "동작 또는 단축키 검색…");
    EXPECT_EQ(views.tabs[0]->text(), "명령 팔레트   Ctrl+Shift+P");
    EXPECT_EQ(views.footer->text(), "↑ ↓  살펴보기      Enter  실행      F2  바꾸기      Esc  닫기");
    EXPECT_EQ(views.listen->text(), "단축키 눌러 보기");
    EXPECT_EQ(views.change->text(), "바꾸기…");
    EXPECT_EQ(views.reset->text(), "초기화");
    ASSERT_NE(views.keymap, nullptr);
    EXPECT_EQ(views.keymap->cap("B")->caption(), "굵게");
    EXPECT_EQ(views.keymap->cap("Ctrl")->label(), "Ctrl");
    EXPECT_NE(views.keymap->cap("Enter"), nullptr) << "the footer names the key as the map does";

    window->showPanel(QuickMode::lines);
    EXPECT_EQ(panel(window)->message(), "줄 번호 입력…");
    panel(window)->views().input->setText("2");
    EXPECT_EQ(panel(window)->results().first().title, "2번째 줄");
    panel(window)->views().input->setText("99");
    EXPECT_EQ(panel(window)->message(), "줄을 찾을 수 없음");
}

TEST_F(KoreanPanel, KoreanTitlesFindTheirCommands) {
    EditorWindow* window = editor();
    window->showPanel(QuickMode::commands);
    panel(window)->views().input->setText("할 일 완료");
    // The query is just the beginning of the title expected below, so a partial Korean title must
    // match. Stopping here on an empty list keeps first() from being called on it.
    ASSERT_FALSE(panel(window)->results().isEmpty());
    EXPECT_EQ(panel(window)->results().first().title, "할 일 완료 표시 전환");
}

TEST_F(KoreanPanel, TheQuestionsOfANewShortcutAreKorean) {
    EditorWindow* window = editor();
    QStringList asked;
    // Each question is kept as its message, a newline and its detail, then answered with false.
    Alerts::captureConfirmations([&asked](const QString& message, const QString& detail) {
        asked << message + "\n" + detail;
        return false;
    });
    // The title is taken from the command itself, and one arg() call fills both %1 places in the
    // expected question.
    const QString join = extra("Join Lines")->text();
    // Ctrl+J belongs to Join Lines, so the question offers that command Alt+Up in exchange.
    ChordEditor::change(window->window(), extra("Move Lines Up"), Qt::CTRL | Qt::Key_J);
    ChordEditor::change(window->window(), extra("Move Lines Up"), Qt::CTRL | Qt::SHIFT | Qt::Key_U);
    Alerts::captureConfirmations({});
    // Comparing the whole list also fixes the order and requires exactly one question for each
    // change.
    EXPECT_EQ(asked,
              (QStringList{
                  QStringLiteral("Ctrl+J 키는 “%1”의 단축키입니다\n대신 “%1”에 Alt+Up 키가 지정됩니다.").arg(join),
                  "Ctrl+Shift+U 키는 Quillory에 전달되지 않을 수 있습니다\n이 키는 IBus와 fcitx5 입력기의 유니코드 "
                  "입력에 쓰입니다.",
              }));
}

}  // namespace
