/*
 * Drives a preview in the real web engine against a fake editor window, in both directions. Text
 * goes from the host to the page through refreshes and shows up as rendered revisions; actions go
 * from the page through the bridge back to the host as edits, carets, links and copies. Many tests
 * post the page's messages directly, with the revision and secret the page would send, while
 * others use real clicks and keys. Since the engine answers asynchronously, results are awaited
 * through the event loop, and the host's counters show what was asked of it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <csignal>
#include <random>

#include "PreviewFixture.h"
#include "preview/PreviewBridge.h"
#include "preview/PreviewInput.h"

namespace {

TEST(PreviewRateTest, RendersPerSecondFollowTheDocumentSize) {
    // The upper bounds are inclusive: 150,000 still gets 60 renders a second and one more drops to
    // 24; the next step, after 1,000,000, drops to 8.
    const std::pair<qsizetype, int> cases[] = {{0, 60},         {150'000, 60},  {150'001, 24},
                                               {1'000'000, 24}, {1'000'001, 8}, {20'000'000, 8}};
    for (const auto& [length, rate] : cases) EXPECT_EQ(Preview::renderRate(length), rate) << length;
}

TEST_F(PreviewTest, RendersTheSourceWithItsLines) {
    start(QString::fromUtf8("# Title 😀\n\nSome *text*\n\n- [ ] task\n"));
    EXPECT_EQ(renders, std::vector<int64_t>{1});
    EXPECT_GE(host.scrolls, 1) << "the window is asked for its scroll position once the page is loaded";
    EXPECT_EQ(evaluate(*preview, "document.querySelector('h1[data-line=\"0\"]').textContent").toString(),
              QString::fromUtf8("Title 😀"));
    EXPECT_EQ(evaluate(*preview, "document.querySelector('li[data-line=\"4\"] button.task-box') !== null").toBool(),
              true);

    // Setting the text raises the revision from 1 to 2 and tells the preview, so no explicit
    // refresh is needed.
    host.setText("# Changed\n");
    ASSERT_TRUE(waitFor([&] { return renders.size() == 2; }));
    EXPECT_EQ(renders.back(), 2);
    EXPECT_EQ(evaluate(*preview, "document.querySelector('main').textContent.trim()").toString(), "Changed");
}

TEST_F(PreviewTest, ATaskBoxClickedInThePageTogglesTheSourceInOneEdit) {
    start("Intro\n\n- [ ] first\n- [ ] second\n");
    // Covers three characters from offset 2, the "tro" of "Intro". It lies before the edit, so
    // toggling the box must leave it alone.
    host.selection = {2, 3};
    host.widget->show();
    ASSERT_TRUE(PageInput::click(*preview->web(), "li:nth-child(2) > button.task-box"));
    // One replacement is the whole edit. Only the mark between the brackets changes, and the page
    // then shows it through a normal render.
    ASSERT_TRUE(waitFor([&] { return host.replacements == 1; }));
    EXPECT_EQ(host.source, "Intro\n\n- [ ] first\n- [x] second\n");
    EXPECT_EQ(host.selection, (EditorCore::TextRange{2, 3})) << "the selection stays where it was";
    ASSERT_TRUE(waitFor([&] { return renders.size() == 2; }));
    EXPECT_EQ(
        evaluate(*preview, "document.querySelectorAll('button.task-box')[1].getAttribute('aria-checked')").toString(),
        "true");
}

TEST_F(PreviewTest, ThePageFollowsTheWindowsAppearance) {
    start("text");
    EXPECT_EQ(evaluate(*preview, "document.documentElement.className").toString(), "light");
    // The change is made on the host's widget, not on the preview, which has to notice it and pass
    // it to the page; that takes a moment, hence the wait.
    QPalette dark = host.widget->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    host.widget->setPalette(dark);
    ASSERT_TRUE(waitFor([&] { return evaluate(*preview, "document.documentElement.className").toString() == "dark"; }));
    EXPECT_EQ(evaluate(*preview, "getComputedStyle(document.documentElement).colorScheme").toString(), "dark");
}

TEST_F(PreviewTest, TextEditedInPlaceInThePagePatchesItsSourceLine) {
    start(QString::fromUtf8("Intro\n\n## Héllo 😀 wörld\n"));
    host.widget->show();
    // Two clicks are needed to begin editing in place; a single one only sets the caret.
    ASSERT_TRUE(PageInput::click(*preview->web(), "h2", 2));
    ASSERT_TRUE(waitFor([&] { return preview->interactiveRevision() == 1; }))
        << "typing belongs to the page while it edits";
    // The two emoji share their high surrogate (d83d de00 and d83d de01). A change cut at the
    // first differing code unit would split the pair, so the source must come back with whole
    // characters.
    evaluate(*preview, "document.querySelector('.in-place').textContent = 'Héllo 😁 wörld!'");
    PageInput::press(*preview->web(), Qt::Key_Return, "\r");
    ASSERT_TRUE(waitFor([&] { return host.replacements == 1; }));
    EXPECT_EQ(host.source, QString::fromUtf8("Intro\n\n## Héllo 😁 wörld!\n"));
    ASSERT_TRUE(waitFor([&] { return renders.size() == 2; }));
    EXPECT_EQ(evaluate(*preview, "document.querySelector('h2').textContent").toString(),
              QString::fromUtf8("Héllo 😁 wörld!"));
    // Once the edit is committed and rendered, typing no longer belongs to the page.
    EXPECT_EQ(preview->interactiveRevision(), std::nullopt);
}

TEST_F(PreviewTest, AMouseClickInTheTextReportsTheCaretInSourceTerms) {
    host.widget->show();
    start("# Head\n\nSome **bold** words\n");
    // Measures the third letter of "bold" and aims one pixel inside its left edge, so the caret
    // lands in front of it, after "bo".
    const QVariantList box =
        evaluate(*preview,
                 "(() => { const r = document.createRange(); const t = document.querySelector('strong').firstChild;"
                 "r.setStart(t, 2); r.setEnd(t, 3); const b = r.getBoundingClientRect();"
                 "return [b.left + 1, b.top + b.height / 2]; })()")
            .toList();
    ASSERT_EQ(box.size(), 2);
    // The engine takes its input through the view's focus proxy, so events sent to the view itself
    // would not do.
    QWidget* target = preview->web()->focusProxy();
    ASSERT_NE(target, nullptr);
    // The page measures in CSS pixels; multiplying by the zoom factor gives widget coordinates.
    const QPointF point(box[0].toDouble() * preview->web()->zoomFactor(),
                        box[1].toDouble() * preview->web()->zoomFactor());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A release reports no button as still held, so the button state differs between the two
        // events.
        QMouseEvent event(type, point, target->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    ASSERT_TRUE(waitFor([&] { return preview->insertionPoint().has_value(); }));
    // "# Head" and two line breaks make 8 characters, and "Some **bo" makes 9 with its asterisks,
    // so the caret is at 17 in the source.
    EXPECT_EQ(preview->insertionPoint(), 8 + 9) << "after \"Some **bo\" on line 2";
}

TEST_F(PreviewTest, MessagesForAnOtherRevisionOrMalformedAreDropped) {
    start("- [ ] task\n");
    const QString secret = preview->pageSecret();
    ASSERT_EQ(secret.size(), 32);
    // Each entry is a valid toggle except for one flaw: a wrong, fractional, textual or missing
    // revision, a bad line, a misspelt action, or a wrong or missing secret. The last two are not
    // objects at all. The current revision is 1.
    const QJsonValue dropped[] = {
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", 0}, {"revision", 0}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", 0}, {"revision", 2}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", 0}, {"revision", 1.5}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", 0}, {"revision", "1"}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", 0}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", "0"}, {"revision", 1}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", -1}, {"revision", 1}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "Toggle"}, {"line", 0}, {"revision", 1}, {"secret", secret}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", 0}, {"revision", 1}}),
        QJsonValue(QJsonObject{
            {"action", "toggle"}, {"line", 0}, {"revision", 1}, {"secret", "0123456789abcdef0123456789abcdef"}}),
        QJsonValue(QJsonObject{{"action", "toggle"}, {"line", 0}, {"revision", 1}, {"secret", ""}}),
        QJsonValue(QJsonArray{QJsonValue("toggle"), QJsonValue(0), QJsonValue(1)}),
        QJsonValue("toggle"),
    };
    // Done first, so that a lack of action in the page cannot be the reason the messages are
    // dropped.
    act();
    // Posted directly, because send() would fill in the missing revision and secret.
    for (const QJsonValue& message : dropped) bridge()->post(message);
    EXPECT_EQ(host.replacements, 0);
    // The same toggle with correct fields works, which shows that the line could have been toggled
    // all along.
    send(parse(R"({"action":"toggle","line":0})"));
    EXPECT_EQ(host.source, "- [x] task\n");
}

TEST_F(PreviewTest, EditsCopiesAndLinksAreDoneOnlyInAnswerToAnActionInThePage) {
    QTemporaryDir folder;
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    // The file has to exist for its link to resolve. The temporary object closes it at the end of
    // the statement.
    QFile(root + "/next.md").open(QIODevice::WriteOnly);
    start("- [ ] task\n");
    host.path = root + "/doc.md";
    // Stands in for the desktop during the whole test, so no browser or mail program starts.
    Opened opened({"https", "mailto"});
    QGuiApplication::clipboard()->setText("before");
    const char* asks[] = {
        R"({"action":"toggle","line":0})",
        R"({"action":"patch","line":0,"offset":6,"before":"task","after":"x"})",
        R"({"action":"edit","line":0})",
        R"({"action":"copy","text":"overwritten"})",
        R"({"action":"link","href":"https://example.org/"})",
        R"({"action":"link","href":"next.md"})",
    };
    // Covers every effect the requests could have: source edits, lines opened for editing, the
    // clipboard, and links both outside and inside the application.
    const auto nothingDone = [&] {
        return host.replacements == 0 && host.editedLines.empty() && QGuiApplication::clipboard()->text() == "before" &&
               opened.urls.isEmpty() && host.opened.isEmpty();
    };
    for (const char* ask : asks) send(parse(ask));
    EXPECT_TRUE(nothingDone()) << "no action of the person yet";
    send(parse(R"({"action":"cursor","end":true})"));
    // The text has 10 characters and a line break, so its end is 11.
    EXPECT_EQ(preview->insertionPoint(), 11) << "where the caret is needs no action";

    act();
    const auto* input = preview->web()->findChild<PreviewInput*>();
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->recent());
    // Waits for the action to expire instead of sleeping for a fixed time. The check before it
    // shows that the action did count at first.
    ASSERT_TRUE(waitFor([input] { return !input->recent(); }));
    for (const char* ask : asks) send(parse(ask));
    EXPECT_TRUE(nothingDone()) << "an action more than a second ago";

    // A toggle and a copy both follow this one action: edits and copies do not use it up, as a
    // link does.
    act();
    send(parse(asks[0]));
    EXPECT_EQ(host.source, "- [x] task\n");
    send(parse(R"({"action":"copy","text":"copied"})"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied");

    // One link opens per action, whether outside the application or in it.
    act();
    // The first link uses up the action, so the four repeats and the link to a local file after
    // them are refused.
    for (int n = 0; n < 5; ++n) send(parse(asks[4]));
    send(parse(asks[5]));
    EXPECT_EQ(opened.urls, QStringList{"https://example.org/"});
    EXPECT_TRUE(host.opened.isEmpty());
    act();
    // Now the local file comes first and the mail link is the one refused, so the count of outside
    // addresses stays at 1.
    send(parse(asks[5]));
    send(parse(R"({"action":"link","href":"mailto:a@example.org"})"));
    EXPECT_EQ(host.opened, QStringList{root + "/next.md"});
    EXPECT_EQ(opened.urls.size(), 1);
}

TEST_F(PreviewTest, OnlyTheScriptItWasGivenToAnswersAnHtmlCopy) {
    start("- [x] done\n");
    QGuiApplication::clipboard()->setText("before");
    host.html = true;
    // Starts the render at once, so the forged answers below arrive while a real one is still
    // awaited.
    preview->refresh();
    ASSERT_TRUE(preview->isRendering());
    // Small counters, the same as text, and the page's own secret are all tried as the identifier
    // of the pending answer. None is accepted, so the clipboard keeps its text until the real
    // answer brings the list.
    for (const QJsonValue& guess :
         {QJsonValue(1), QJsonValue(2), QJsonValue("1"), QJsonValue("2"), QJsonValue(preview->pageSecret())})
        bridge()->reply(guess, true, "<p>forged</p>");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    ASSERT_TRUE(waitFor([] { return QGuiApplication::clipboard()->text().contains("<li"); }));
}

TEST_F(PreviewTest, PatchesReplaceExactlyWhatThePageSaw) {
    start("Intro\r\nHello wörld 😀\r\nEnd");
    // Offsets count UTF-16 units from the start of the line. In "Hello wörld 😀" the word starts at
    // 6, the emoji takes 12 and 13, and 14 is the end of the line, where inserting is still
    // allowed. Refused are text that differs from the source, a replacement containing a line
    // separator, a place outside the line, a missing line and a value of the wrong type.
    const struct {
        const char* message;
        const char* result;  // nullptr: refused, the source is unchanged
    } cases[] = {
        {R"({"action":"patch","line":1,"offset":6,"before":"wörld","after":"there"})", "Intro\r\nHello there 😀\r\nEnd"},
        {R"({"action":"patch","line":1,"offset":12,"before":"😀","after":""})", "Intro\r\nHello wörld \r\nEnd"},
        {R"({"action":"patch","line":1,"offset":14,"before":"","after":"!"})", "Intro\r\nHello wörld 😀!\r\nEnd"},
        {R"({"action":"patch","line":1,"offset":6,"before":"world","after":"x"})", nullptr},
        {R"({"action":"patch","line":1,"offset":6,"before":"wörld","after":"a\nb"})", nullptr},
        {R"({"action":"patch","line":1,"offset":6,"before":"wörld","after":"a\u2028b"})", nullptr},
        {R"({"action":"patch","line":1,"offset":-1,"before":"","after":"x"})", nullptr},
        {R"({"action":"patch","line":1,"offset":17,"before":"","after":"x"})", nullptr},
        {R"({"action":"patch","line":1,"offset":15,"before":"\r\nE","after":""})", nullptr},
        {R"({"action":"patch","line":9,"offset":0,"before":"","after":"x"})", nullptr},
        {R"({"action":"patch","line":1,"offset":6,"before":5,"after":"x"})", nullptr},
    };
    const QString original = host.source;
    for (const auto& c : cases) {
        // Puts the source back without a new revision, so each case starts from the same text;
        // send() adds the current revision.
        host.source = original;
        // Edits need a recent action, so each case gets its own; a slow machine could otherwise
        // outlast a single one.
        act();
        send(parse(c.message));
        EXPECT_EQ(host.source, c.result ? QString::fromUtf8(c.result) : original) << c.message;
    }
    host.source = original;
    act();
    send(parse(R"({"action":"patch","line":1,"offset":6,"before":"wörld","after":"ok"})"));
    EXPECT_EQ(host.selection, (EditorCore::TextRange{15, 0})) << "the caret follows the inserted text";
}

TEST_F(PreviewTest, TheCaretLandsOnACharacterBoundaryOfTheLine) {
    start(QString::fromUtf8("one\ntwo 😀 e\u0301\nlast"));
    const struct {
        const char* message;
        std::optional<int64_t> location;
    } cases[] = {
        {R"({"action":"cursor","line":1,"column":2})", 6},
        {R"({"action":"cursor","line":1,"column":99})", 13},
        {R"({"action":"cursor","line":1,"column":5})", 13},
        {R"({"action":"cursor","line":1,"column":7})", 11},
        {R"({"action":"cursor","line":1,"column":8})", 13},
        {R"({"action":"cursor","line":1,"column":9})", 13},
        {R"({"action":"cursor","line":1})", 13},
        {R"({"action":"cursor","line":1,"column":-1})", 13},
        {R"({"action":"cursor","end":true})", 18},
        {R"({"action":"cursor","line":7,"column":0})", std::nullopt},
    };
    for (const auto& c : cases) {
        send(parse(c.message));
        EXPECT_EQ(preview->insertionPoint(), c.location) << c.message;
    }
    send(parse(R"({"action":"cursor","line":0,"column":1})"));
    ASSERT_EQ(preview->insertionPoint(), 1);
    // The caret is tied to the revision it was set for, so raising the number is enough to drop
    // it.
    host.revisionCount++;
    EXPECT_EQ(preview->insertionPoint(), std::nullopt) << "a text change outdates the caret";
}

TEST_F(PreviewTest, ACompositionInTheSourceHoldsBackEditsButNotTheRest) {
    start("- [ ] task\n");
    host.composing = true;
    // With a fresh action in place, the composition is the only thing that can hold the edits
    // back.
    act();
    send(parse(R"({"action":"toggle","line":0})"));
    send(parse(R"({"action":"edit","line":0})"));
    send(parse(R"({"action":"patch","line":0,"offset":6,"before":"task","after":"x"})"));
    send(parse(R"({"action":"cursor","end":true})"));
    send(parse(R"({"action":"copy","text":"copied"})"));
    send(parse(R"({"action":"focus","interactive":true})"));
    EXPECT_EQ(host.replacements, 0);
    EXPECT_TRUE(host.editedLines.empty());
    // The caret is held back too, since it refers to source that is still being composed. Copying
    // and the focus report go through.
    EXPECT_EQ(preview->insertionPoint(), std::nullopt);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied");
    EXPECT_EQ(preview->interactiveRevision(), 1);
    host.composing = false;
    // Only a real boolean counts, so the text "yes" reads as not interactive and clears the
    // earlier state.
    send(parse(R"({"action":"focus","interactive":"yes"})"));
    EXPECT_EQ(preview->interactiveRevision(), std::nullopt);
    // The composition is over, and edits need a recent action again.
    act();
    send(parse(R"({"action":"edit","line":0})"));
    EXPECT_EQ(host.editedLines, std::vector<int64_t>{0});
}

TEST_F(PreviewTest, LinksOpenOnlyMarkdownFilesOfTheDocumentsFolder) {
    QTemporaryDir folder;
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    QDir().mkpath(root + "/doc/sub");
    for (const char* name :
         {"/doc/main.md", "/doc/sub/next.markdown", "/doc/my notes.md", "/doc/pic.png", "/outside.md"}) {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    start("text");
    host.path = root + "/doc/main.md";
    // The fragment after # is dropped, and the name with a space resolves both escaped and plain,
    // so it is expected twice below. The rest are refused: outside the folder, not Markdown, an
    // absolute path, a scheme, a host.
    for (const char* href : {"sub/next.markdown#part", "my%20notes.md", "my notes.md", "../outside.md", "pic.png",
                             "/doc/main.md", "x:sub/next.markdown", "//host/sub/next.markdown"}) {
        // Each link needs its own action, since one action opens at most one link.
        act();
        send(QJsonObject{{"action", "link"}, {"href", href}});
    }
    EXPECT_EQ(host.opened,
              (QStringList{root + "/doc/sub/next.markdown", root + "/doc/my notes.md", root + "/doc/my notes.md"}));
    // Without a path there is no folder to resolve against, so a link that worked before now does
    // nothing.
    host.path.reset();
    act();
    send(QJsonObject{{"action", "link"}, {"href", "sub/next.markdown"}});
    EXPECT_EQ(host.opened.size(), 3) << "an untitled document resolves nothing";
}

TEST_F(PreviewTest, AChangeDuringARenderLeadsToExactlyOneMoreRender) {
    start("first");
    // Changed behind the preview's back, so that the explicit request below starts the render at a
    // known moment.
    host.source = "second";
    ++host.revisionCount;
    preview->requestRefresh();
    // One pass of the event loop at a time: a busy machine can start and finish a render inside one timed pass.
    QElapsedTimer started;
    started.start();
    // Stops as soon as a render is under way. The other two conditions end the loop if that render
    // has already finished or never starts.
    while (!preview->isRendering() && renders.size() < 2 && started.elapsed() < patience)
        QCoreApplication::processEvents();
    ASSERT_TRUE(preview->isRendering());
    // Revisions 3 and 4 both arrive during the render of 2. They merge into one more render of the
    // latest text, so 3 never appears in the list at the end.
    host.setText("third");
    host.setText("fourth");
    ASSERT_TRUE(waitFor([&] { return renders.size() == 3; }));
    EXPECT_EQ(evaluate(*preview, "document.querySelector('main').textContent.trim()").toString(), "fourth");
    // A later change renders after any render the earlier ones could still cause.
    host.setText("fifth");
    ASSERT_TRUE(waitFor([&] { return renders.back() == 5; }));
    EXPECT_EQ(renders, (std::vector<int64_t>{1, 2, 4, 5}));
}

TEST_F(PreviewTest, AnHtmlCopyIsStandaloneWithTasksAsCheckboxes) {
    start("- [x] done\n- [ ] open\n\n```js\nlet a;\n```\n");
    // Emptied first, so a list item found there can only come from this copy.
    QGuiApplication::clipboard()->clear();
    // The copy is requested through a flag on the host, which the next render reads and clears.
    host.html = true;
    preview->requestRefresh();
    ASSERT_TRUE(waitFor([] { return QGuiApplication::clipboard()->text().contains("<li"); }));
    const QString html = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(html.contains(R"(<li class="task-list-item"><input type="checkbox" disabled="" checked=""> done</li>)"))
        << html.toStdString();
    EXPECT_TRUE(html.contains(R"(<li class="task-list-item"><input type="checkbox" disabled=""> open</li>)"))
        << html.toStdString();
    // Marks that only the live page needs, such as line numbers and buttons, must not reach the
    // copy; the highlighting classes stay.
    for (const char* internal : {"<button", "data-line", "data-span", "data-qc", "code-block"})
        EXPECT_FALSE(html.contains(internal)) << internal << ": " << html.toStdString();
    EXPECT_TRUE(html.contains("hljs-keyword")) << html.toStdString();
    EXPECT_FALSE(host.html) << "the request is taken by the render";
}

TEST_F(PreviewTest, ThePageRecoversWhenItsRenderProcessDies) {
    start("# Before");
    const qint64 pid = preview->web()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    // The preview is not told of this change, so the new text can only appear through the recovery
    // itself.
    host.source = "# After";
    ++host.revisionCount;
    // Kept to tell whole texts from partial ones: recovery may ask for exactly one, because a new
    // page has nothing to apply a change to.
    const int wholeTexts = host.textCalls;
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return renders.size() >= 2 && renders.back() == 2; }));
    EXPECT_NE(preview->web()->page()->renderProcessPid(), pid);
    EXPECT_EQ(evaluate(*preview, "document.querySelector('h1').textContent").toString(), "After");
    EXPECT_EQ(host.textCalls, wholeTexts + 1) << "the new page got the whole text";
    // The new page now holds revision 2, so the next change can go out alone again.
    host.setText("# After it");
    ASSERT_TRUE(waitFor([&] { return renders.back() == 3; }));
    EXPECT_EQ(evaluate(*preview, "document.querySelector('h1').textContent").toString(), "After it");
    EXPECT_EQ(host.textCalls, wholeTexts + 1) << "and then only what changed";
}

// The page's markup without what differs between two pages rendering the same text: picture numbers.
QString markup(Preview& preview) {
    return evaluate(preview, "document.querySelector('main').innerHTML")
        .toString()
        .remove(QRegularExpression(" id=\"picture-\\d+\""));
}

TEST_F(PreviewTest, EditsReachThePageAloneAndRenderAsTheWholeTextWould) {
    const QString start = QString::fromUtf8(
        "# Title\n\nSome *text* 😀\n\n- [ ] task\n- two\n\n```js\nlet a;\n```\n\n| a |\n|---|\n| 1 |\n");
    // The local text has the same name as the fixture's method and hides it, hence the explicit
    // this.
    this->start(start);
    // A second page that is always given the whole text.
    FakeHost wholeHost;
    wholeHost.source = start;
    wholeHost.revisionCount = 1;
    Preview whole(wholeHost);
    std::vector<int64_t> wholeRenders;
    QObject::connect(&whole, &Preview::rendered, [&](int64_t revision) { wholeRenders.push_back(revision); });
    ASSERT_TRUE(waitFor([&] { return !wholeRenders.empty(); }));
    const int wholeTexts = host.textCalls;

    // Most pieces open or close a construct, such as a fence, math or a quote, so one small edit
    // can change how all the text after it renders.
    const QString pieces[] = {"x", "\n", "\n\n", "```", "- ", "* [ ] ", "$$", "> ", "\r\n", QString::fromUtf8("한😀"),
                              "#"};
    // The fixed seed gives the same sequence of numbers on each run, so a failing edit can be
    // reproduced.
    std::mt19937 random(12);
    QString text = start;
    for (int edit = 0; edit < 30; ++edit) {
        // Positions count UTF-16 units, so an edit may also fall inside an emoji; both pages have
        // to treat that alike.
        const qsizetype at = std::uniform_int_distribution<qsizetype>(0, text.size())(random);
        // About one edit in three also removes up to 8 units, capped at what is left after the
        // position so it never runs past the end.
        const qsizetype removed = random() % 3 == 0 ? std::min<qsizetype>(text.size() - at, random() % 9) : 0;
        text.replace(at, removed, pieces[random() % std::size(pieces)]);
        host.setText(text);
        wholeHost.source = text;
        ++wholeHost.revisionCount;
        whole.requestRefresh();
        // Both pages must have reached their latest revision, or the comparison would set
        // different texts side by side.
        ASSERT_TRUE(waitFor(
            [&] { return renders.back() == host.revisionCount && wholeRenders.back() == wholeHost.revisionCount; }));
        ASSERT_EQ(markup(*preview), markup(whole)) << "after edit " << edit << ": " << text.toStdString();
    }
    // No whole text was fetched in 30 edits, and the next check shows that parts were, so the
    // equal markup really comes from partial updates.
    EXPECT_EQ(host.textCalls, wholeTexts) << "only what changed went to the page";
    EXPECT_GE(host.textInCalls, 1);
    whole.close();
}

TEST_F(PreviewTest, TheWholeTextGoesAgainAfterAnUnseenChangeOrWhenThePageShowsAnotherRendering) {
    start("One\n\nTwo\n");
    // A change the preview was not told of.
    host.source = "One\n\nThree\n";
    // The preview can tell from the revision that it missed a change and cannot describe it as a
    // difference, so one more whole text is fetched.
    ++host.revisionCount;
    const int before = host.textCalls;
    preview->requestRefresh();
    ASSERT_TRUE(waitFor([&] { return renders.back() == 2; }));
    EXPECT_EQ(host.textCalls, before + 1);
    EXPECT_EQ(evaluate(*preview, "document.querySelector('main p:last-of-type').textContent").toString(), "Three");

    // The page renders something else meanwhile: the next change is refused, and the whole text follows.
    evaluate(*preview, "preview.render('Other', 41)");
    // This change is told, but it builds on revision 2 while the page now shows 41. The refusal
    // costs one more whole text, which makes two since the start.
    host.setText("One\n\nThree!\n");
    ASSERT_TRUE(waitFor([&] { return renders.back() == 3; }));
    EXPECT_EQ(host.textCalls, before + 2);
    EXPECT_EQ(evaluate(*preview, "[...document.querySelectorAll('main p')].map(p => p.textContent).join()").toString(),
              "One,Three!");
}

// The engine's own layout: the block of the line asked for comes to the top of the page, however tall the
// blocks before it; what the reader scrolls to comes back as a place of the source.
TEST_F(PreviewTest, ThePageShowsTheSourcePlaceAndReportsWhereTheReaderScrolled) {
    QString text;
    // Every third part has a formula and every fourth a tall block, so the heights are uneven and
    // a scroll in proportion to line numbers would miss.
    for (int section = 0; section < 30; ++section) {
        text += QStringLiteral("## Part %1\n\nText of part %1.\n\n").arg(section);
        if (section % 3 == 0) text += QStringLiteral("```math\n\\int_0^{%1} x\\,dx\n```\n\n").arg(section);
        if (section % 4 == 0) text += QStringLiteral("<div style=\"height: 500px\">tall</div>\n\n");
    }
    host.widget->show();
    start(text);
    // Finds the first block whose lower edge is more than 1 pixel below the top of the window; the
    // pixel absorbs rounding.
    const auto topLine = [&] {
        return evaluate(*preview,
                        "(() => { for (const e of document.querySelectorAll('main [data-line]')) {"
                        "const r = e.getBoundingClientRect(); if (r.bottom > 1) return Number(e.dataset.line); } })()")
            .toInt();
    };
    const auto lineOfPart = [&](int part) {
        return int(text.left(text.indexOf(QStringLiteral("## Part %1\n").arg(part))).count(u'\n'));
    };
    for (const int part : {5, 17, 26}) {
        preview->sync({lineOfPart(part), 0, SourcePlace::Edge::none});
        ASSERT_TRUE(waitFor([&] { return topLine() == lineOfPart(part); })) << "part " << part << ": " << topLine();
    }
    EXPECT_TRUE(host.pagePlaces.empty()) << "a place the page was sent is not reported back";

    // The wheel event comes first, so that the page takes the scroll as the reader's and not as an
    // answer to a sync.
    evaluate(*preview, "window.dispatchEvent(new WheelEvent('wheel')); scrollBy(0, 10)");
    ASSERT_TRUE(waitFor([&] { return !host.pagePlaces.empty(); }));
    // Ten pixels do not leave the block of part 26, so the line is unchanged and only the place
    // within it grows.
    EXPECT_EQ(host.pagePlaces.back().line, lineOfPart(26));
    EXPECT_GT(host.pagePlaces.back().within, 0);
}

TEST_F(PreviewTest, HostileMarkdownStaysInertInThePage) {
    // Each entry tries a different route to running script, loading content or sending a form. All
    // go into one document, separated by blank lines so that each is a block of its own.
    const char* hostile[] = {
        "<script>window.pwned = 1</script>",
        "<img src=\"x.png\" onerror=\"window.pwned = 1\">",
        "<svg onload=\"window.pwned = 1\"><script>window.pwned = 1</script></svg>",
        "[click](javascript:window.pwned=1)",
        "<a href=\"javascript:window.pwned=1\" id=\"evil\">evil</a>",
        "<iframe src=\"data:text/html,<script>parent.pwned=1</script>\"></iframe>",
        "<object data=\"data:text/html,x\"></object>",
        "<form action=\"https://example.com\"><button id=\"send\">Send</button></form>",
        "<div style=\"background:url(https://example.com/x.png)\">styled</div>",
        "<details open ontoggle=\"window.pwned = 1\">x</details>",
    };
    QString text = "# Hostile\n\n";
    for (const char* line : hostile) text += QString::fromUtf8(line) + "\n\n";
    start(text);
    // Nothing is left that could run later: no handler attribute, no script address.
    EXPECT_EQ(evaluate(*preview,
                       "[...document.querySelectorAll('main *')].filter((e) => [...e.attributes].some("
                       "(a) => a.name.startsWith('on') || /^\\s*javascript:/i.test(a.value))).length")
                  .toInt(),
              0);
    // Links removed of their address must also do nothing when clicked, so every one left in the
    // page is clicked.
    evaluate(*preview, "document.querySelectorAll('main a').forEach(a => a.click())");
    // A later render answers through the channel after whatever the clicks sent through it.
    host.setText(text + "Later.\n");
    ASSERT_TRUE(waitFor([&] { return renders.back() == host.revisionCount; }));
    EXPECT_EQ(evaluate(*preview, "typeof window.pwned").toString(), "undefined");
    EXPECT_EQ(
        evaluate(*preview,
                 "document.querySelectorAll('main script, main iframe, main object, main form, main button').length")
            .toInt(),
        0);
    // The page is still at its own address, so no click navigated away, and the host was asked
    // neither to edit nor to open anything.
    EXPECT_EQ(evaluate(*preview, "location.href").toString(), "quillory-preview://page/index.html");
    EXPECT_EQ(host.replacements, 0);
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_F(PreviewTest, LocalPicturesArriveAsDataUrls) {
    QTemporaryDir folder;
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    QFile picture(root + "/dot.gif");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"));
    picture.close();
    // Set before the first render, because relative picture names resolve against the document's
    // folder.
    host.path = root + "/doc.md";
    start("![dot](dot.gif) ![gone](missing.gif) ![out](../dot.gif)");
    // Picture data comes after the text has rendered, so it is awaited separately.
    ASSERT_TRUE(waitFor([&] {
        return evaluate(*preview, "document.querySelector('img[alt=dot]').getAttribute('src') || ''")
            .toString()
            .startsWith("data:image/gif;base64,");
    }));
    // A picture that cannot be resolved is left without a src attribute, so the engine has nothing
    // to request.
    EXPECT_FALSE(evaluate(*preview, "document.querySelector('img[alt=gone]').hasAttribute('src')").toBool());
    EXPECT_FALSE(evaluate(*preview, "document.querySelector('img[alt=out]').hasAttribute('src')").toBool());
}

}  // namespace
