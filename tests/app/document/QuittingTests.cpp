// Quitting with unsaved documents: every question comes before anything closes.
#include "DocumentFixture.h"
#include "shell/Application.h"

namespace {

class Quitting : public DocumentFixture {
protected:
    // An untitled tab left as it was, then two files with edits.
    void SetUp() override {
        DocumentFixture::SetUp();
        untouched = controller.newTab(nullptr);
        first = open(write("first.md", "one\n"));
        second = open(write("second.md", "two\n"));
        type(first, "edited ");
        type(second, "edited ");
        // Shown, as a person has them: quitting closes the windows on screen.
        untouched->present();
        EditorWindow::find(*first)->present();
        EditorWindow::find(*second)->present();
    }

    int openDocuments() const { return int(controller.documents().size()); }

    EditorWindow* untouched = nullptr;
    MarkdownDocument* first = nullptr;
    MarkdownDocument* second = nullptr;
};

TEST_F(Quitting, ACancelAtAnyQuestionLeavesEveryTabAsItWas) {
    Application application;
    application.setDocumentController(&controller);
    answers = {Alerts::SaveChoice::discard, Alerts::SaveChoice::cancel};
    application.quit();
    EXPECT_EQ(asked, (std::vector<QString>{"first.md", "second.md"}));
    EXPECT_EQ(openDocuments(), 3) << "the untitled tab too";
    EXPECT_TRUE(first->isDocumentEdited());
    EXPECT_TRUE(second->isDocumentEdited());

    // The earlier "Don't Save" held for that quit only: closing the document later asks again.
    answers = {Alerts::SaveChoice::cancel};
    EXPECT_FALSE(controller.close(*first));
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(Quitting, AnsweredQuestionsAreNotAskedAgainAsTheWindowsClose) {
    answers = {Alerts::SaveChoice::save, Alerts::SaveChoice::discard};
    ASSERT_TRUE(controller.askToSaveAll());
    EXPECT_EQ(contents(path("first.md")), "edited one\n");
    EXPECT_TRUE(controller.closeAll());
    EXPECT_EQ(asked.size(), 2u) << "closing asked nothing more";
    EXPECT_EQ(contents(path("second.md")), "two\n");
}

}  // namespace
