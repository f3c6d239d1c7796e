// Editor windows with the rendered page, made by the preview module as the application makes it: what a
// person does in the page or the window reaches the other side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>

#include "PageInput.h"
#include "document/MarkdownDocument.h"
#include "document/MarkdownDocumentController.h"
#include "shell/Alerts.h"
#include "shell/Application.h"
#include "shell/ResponderChain.h"
#include "source/SourceView.h"
#include "support/TestSupport.h"
#include "window/DocumentWindow.h"
#include "window/EditorLayout.h"
#include "window/EditorWindow.h"
#include "window/PreviewLoader.h"
#include "window/TabGroupWindow.h"

using EditorCore::TextRange;

namespace {

// Pending events run first, so objects they release with deleteLater() are already queued when the
// second call deletes them. processEvents() alone leaves such objects alive when no event loop is
// running.
void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The loader is built on the first call and lives until the process ends, so the factory installed
// by SetUp() can go through it again in later tests.
MakePreview* module() {
    static const PreviewLoader loader(QStringLiteral(QUILLORY_PREVIEW_MODULE_PATH));
    return loader.make();
}

// Untitled documents in shown windows whose previews come from the module; the application's menus for
// the commands a person runs from them.
class WindowPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(module(), nullptr);
        // The module hands back a raw pointer; wrapping it here makes whoever asked the factory
        // for a preview its owner.
        PreviewLifecycle::setFactory(
            [](PreviewHost& host) { return std::unique_ptr<PreviewController>(module()(host)); });
        // Messages are swallowed and the question about saving is answered with discard, so
        // closeAll() in TearDown() can drop edited documents with nobody there to answer.
        Alerts::capture([](const QString&, const QString&) {},
                        [](const QString&) { return Alerts::SaveChoice::discard; });
        application.setDocumentController(&MarkdownDocumentController::shared());
        application.makeMenu();
    }

    void TearDown() override {
        // A test that stops at a failed assertion can leave its dialog open, as the print test
        // would; it is dismissed before the documents go.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
        // Closing comes before settle(), which finishes the deletions that closing has queued, and
        // the preview factory is taken away only after that.
        MarkdownDocumentController::shared().closeAll();
        settle();
        PreviewLifecycle::setFactory({});
        Alerts::capture({}, {});
    }

    // A shown, active window in `mode` whose page shows `text`.
    EditorWindow* open(const QString& text, Mode mode) {
        MarkdownDocument* document = MarkdownDocumentController::shared().makeUntitledDocument();
        // The document takes ownership of the window controller; the pointer returned to the test
        // is borrowed and must not be used after TearDown() closes the documents.
        document->addWindowController(std::make_unique<EditorWindow>(text));
        EditorWindow* editor = document->windowController();
        editor->present();
        // A fixed size gives the scrolling and zoom tests a known viewport: their long texts must
        // overflow it, and the page must be wider than 100 pixels.
        editor->window()->tabGroup()->resize(1000, 700);
        QApplication::setActiveWindow(editor->window()->tabGroup());
        editor->setMode(mode, false);
        EXPECT_TRUE(waitFor([&] { return editor->preview() && web(editor); }));
        // The view exists before its content does, so the wait goes on until a block with a source
        // line appears in main. The text must therefore render at least one block.
        EXPECT_TRUE(waitFor([&] {
            return evaluate(editor, "document.querySelector('main [data-line]') !== null").toBool();
        })) << "the page rendered";
        return editor;
    }

    // Null while there is no preview or its view is not a web view. evaluate() uses the result
    // unchecked, so call it only once the view exists, as open() ensures.
    static QWebEngineView* web(EditorWindow* editor) {
        return editor->preview() ? qobject_cast<QWebEngineView*>(editor->preview()->view()) : nullptr;
    }

    // runJavaScript() answers later through its callback; waiting for the optional to fill turns
    // that into an ordinary return value. If no answer comes, the test is marked failed and an
    // invalid QVariant is returned.
    static QVariant evaluate(EditorWindow* editor, const QString& script) {
        std::optional<QVariant> result;
        web(editor)->page()->runJavaScript(script, QWebEngineScript::MainWorld,
                                           [&](const QVariant& value) { result = value; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); })) << script.toStdString();
        return result.value_or(QVariant());
    }

    // Waits until `script` gives `expected` in the page.
    static bool pageSays(EditorWindow* editor, const QString& script, const QVariant& expected) {
        return waitFor([&] { return evaluate(editor, script) == expected; });
    }

    static QString paragraphs(int count) {
        QString text;
        for (int index = 0; index < count; ++index)
            text += QStringLiteral("Paragraph %1 of the long text.\n\n").arg(index);
        return text;
    }

    Application application;
};

TEST_F(WindowPreview, AHeadingChosenWhileReadingScrollsThePageToItAndTheSourceStaysHidden) {
    const QString text =
        QStringLiteral("# Top\n\n") + paragraphs(80) + QStringLiteral("## Far down\n\n") + paragraphs(40);
    EditorWindow* editor = open(text, Mode::reading);
    ASSERT_EQ(evaluate(editor, "window.scrollY").toInt(), 0);
    const qint64 line = 2 + 80 * 2;
    ASSERT_EQ(
        evaluate(editor, QStringLiteral("document.querySelector('[data-line=\"%1\"]').tagName").arg(line)).toString(),
        "H2");

    // goTo() takes an offset in the source text, not a line. The 40 paragraphs after the heading
    // leave the page enough height to bring it to the very top.
    editor->goTo(text.indexOf(QStringLiteral("## Far down")));
    EXPECT_TRUE(pageSays(
        editor,
        QStringLiteral("Math.abs(document.querySelector('[data-line=\"%1\"]').getBoundingClientRect().top) < 2")
            .arg(line),
        true));
    EXPECT_GT(evaluate(editor, "window.scrollY").toInt(), 0);
    EXPECT_EQ(editor->mode(), Mode::reading);
    EXPECT_TRUE(editor->text()->isHidden());
}

TEST_F(WindowPreview, ATaskTickedInThePageIsOneUndoStepAndLeavesTheSelectionAndTheSource) {
    EditorWindow* editor =
        open(QStringLiteral("Intro\n\n") + paragraphs(60) + QStringLiteral("- [ ] far task\n"), Mode::reading);
    editor->text()->selectRanges({{0, 5}});
    editor->text()->insert(QStringLiteral("Typed "));  // typing just before, which the toggle must not join
    editor->text()->selectRanges({{0, 5}});
    const QString typed = editor->string();
    const int firstLine = editor->text()->firstVisibleLine();
    // The click has to wait until the page shows the typed text, so that the task is ticked in a
    // page that matches the current source.
    ASSERT_TRUE(pageSays(editor, "document.querySelector('main').textContent.startsWith('IntroTyped')", true));

    ASSERT_TRUE(PageInput::click(*web(editor), QStringLiteral("button.task-box")));
    ASSERT_TRUE(waitFor([&] { return editor->string().endsWith(QStringLiteral("- [x] far task\n")); }));
    EXPECT_EQ(editor->text()->primarySelection(), (TextRange{0, 5}));
    EXPECT_EQ(editor->text()->firstVisibleLine(), firstLine) << "reading mode does not scroll the hidden source";
    EXPECT_EQ(editor->mode(), Mode::reading);
    EXPECT_TRUE(pageSays(editor, "document.querySelector('button.task-box').getAttribute('aria-checked')", "true"));

    // Undo pressed in the page, which has nothing to undo of its own, is the Edit menu's.
    QWidget* page = QApplication::focusWidget();
    ASSERT_TRUE(page && editor->layout().reader()->isAncestorOf(page));
    // Qt sends ShortcutOverride before it tries shortcuts, and a widget that accepts it keeps the
    // key for itself. Key events start out accepted, so ignore() is needed for the later check to
    // mean anything.
    QKeyEvent undoKey(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    undoKey.ignore();
    QApplication::sendEvent(page, &undoKey);
    EXPECT_FALSE(undoKey.isAccepted()) << "the page does not claim the shortcut";
    QAction* undo = application.item(CommandId::undo);
    ASSERT_NE(undo, nullptr);
    // The command is looked up starting from the focused page widget, so this also proves that
    // undo gets from the page to the editor's text.
    ASSERT_TRUE(application.chain().perform(undo, page));
    EXPECT_EQ(editor->string(), typed) << "one step undoes the toggle and nothing else";
    EXPECT_EQ(editor->mode(), Mode::reading);
}

TEST_F(WindowPreview, EditingACodeBlockFromThePageOpensTheSourceInsideIt) {
    const QString text = QStringLiteral("Intro\n\n```js\nlet a = 1;\n```\n");
    EditorWindow* editor = open(text, Mode::reading);
    ASSERT_TRUE(PageInput::click(*web(editor), QStringLiteral("button.block-button.edit")));
    ASSERT_TRUE(waitFor([&] { return editor->mode() == Mode::split; }));
    // The range is a location and a length: "Intro", a blank line and the opening fence take 13
    // characters, so an empty selection is expected at 13.
    EXPECT_EQ(editor->text()->primarySelection(), (TextRange{text.indexOf(QStringLiteral("let")), 0}))
        << "inside the fence";
    EXPECT_EQ(QApplication::focusWidget(), editor->text());
}

TEST_F(WindowPreview, ScrollingTheSourceScrollsThePageInSplitMode) {
    EditorWindow* editor = open(paragraphs(150), Mode::split);
    QScrollBar* bar = editor->text()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // At its end the page's scroll offset plus the viewport height equals the document height; one
    // pixel is allowed for rounding.
    EXPECT_TRUE(pageSays(
        editor, "Math.abs(window.scrollY + window.innerHeight - document.documentElement.scrollHeight) <= 1", true));
    // Source and page differ in height, so positions are compared as fractions of each side's
    // scroll range. Half of one must be half of the other, within two hundredths.
    bar->setValue(bar->maximum() / 2);
    EXPECT_TRUE(pageSays(
        editor, "Math.abs(window.scrollY / (document.documentElement.scrollHeight - window.innerHeight) - 0.5) < 0.02",
        true));
}

TEST_F(WindowPreview, ThePageZoomFollowsTheSourceFontFromBirth) {
    EditorWindow* editor = open(QStringLiteral("text"), Mode::split);
    const int width = web(editor)->width();
    ASSERT_GT(width, 100);
    // window.innerWidth counts CSS pixels, so it equals the widget's width at normal zoom and
    // shrinks as the zoom grows. A view 480 wide reports 240 at double zoom.
    EXPECT_TRUE(pageSays(editor, "window.innerWidth", width));
    editor->zoom(30);
    EXPECT_TRUE(pageSays(editor, "window.innerWidth", width / 2));
    editor->fontNormal();
    EXPECT_TRUE(pageSays(editor, "window.innerWidth", width));

    // The font size changes while only the source is shown, so the page that comes back has to
    // pick up the zoom on creation instead of from a change.
    editor->setMode(Mode::source, false);
    editor->zoom(30);
    editor->setMode(Mode::split, false);
    ASSERT_TRUE(waitFor([&] { return web(editor) != nullptr; }));
    EXPECT_TRUE(pageSays(editor, "document.querySelector('main [data-line]') !== null", true));
    EXPECT_TRUE(pageSays(editor, "window.innerWidth", web(editor)->width() / 2))
        << "a new page starts at the window's zoom";
}

TEST_F(WindowPreview, TypingIntoThePageOpensTheSourceAtThePagesCaret) {
    const QString text = QStringLiteral("First paragraph\n\nSecond *paragraph* here\n");
    EditorWindow* editor = open(text, Mode::reading);
    // The source caret is put at the start, so the typed letter can land after "here" only if the
    // page's caret decides the place.
    editor->text()->selectRanges({{0, 0}});
    ASSERT_TRUE(waitFor([&] { return web(editor)->focusProxy() && web(editor)->focusProxy()->hasFocus(); }))
        << "reading gives the page the focus";
    // A click after "here" in the rendered second paragraph leaves the page's caret there.
    evaluate(editor,
             "const p = document.querySelectorAll('main p')[1]; const t = p.lastChild;"
             "getSelection().collapse(t, t.length); p.dispatchEvent(new MouseEvent('click', {bubbles: true}))");
    // The offset counts source characters, the asterisks included: " here" starts at 35 and ends
    // at 40, two more than the visible text alone would give.
    const qint64 caret = text.indexOf(QStringLiteral(" here")) + 5;
    ASSERT_TRUE(waitFor([&] { return editor->preview()->insertionPoint() == caret; }));

    // The key goes to the focused page widget; the letter must still arrive in the source, with
    // the mode and the focus changed by the same key press.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(QApplication::focusWidget(), &key);
    EXPECT_EQ(editor->mode(), Mode::split);
    EXPECT_EQ(QApplication::focusWidget(), editor->text());
    EXPECT_EQ(editor->string(), QStringLiteral("First paragraph\n\nSecond *paragraph* herex\n"));
}

TEST_F(WindowPreview, CopyRenderedHtmlFromItsMenuItemCopiesThePageWithoutItsButtons) {
    EditorWindow* editor = open(QStringLiteral("# Title\n\n- [ ] task\n"), Mode::split);
    editor->setMode(Mode::source, false);
    // With the clipboard emptied, the wait below can be satisfied only by this copy. It has to
    // wait because the command is given in source mode and the page must come up first.
    QGuiApplication::clipboard()->clear();
    QAction* copy = extraItem(application.menus(), QStringLiteral("Copy Rendered HTML"));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(application.chain().perform(copy, editor->text()));
    EXPECT_EQ(editor->mode(), Mode::split);
    ASSERT_TRUE(waitFor([] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Title</h1>")); }));
    const QString html = QGuiApplication::clipboard()->text();
    // The page shows a task's box as a button; the copied HTML must have a plain disabled checkbox
    // in its place.
    EXPECT_FALSE(html.contains(QStringLiteral("<button")));
    EXPECT_TRUE(html.contains(QStringLiteral(R"(<input type="checkbox" disabled=""> task)"))) << html.toStdString();
}

TEST_F(WindowPreview, PrintPreviewFromItsMenuItemAsksForAPrinterOnceThePageRendered) {
    EditorWindow* editor = open(QStringLiteral("# Title\n"), Mode::reading);
    QAction* print = application.item(CommandId::printPreview);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(application.chain().perform(print, editor->text()));
    EXPECT_EQ(editor->mode(), Mode::reading);
    QDialog* dialog = nullptr;
    // The dialog appears some time after the command, so the top-level windows are searched again
    // on each try until a visible one turns up.
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QDialog*>(widget); shown && shown->isVisible()) dialog = shown;
        return dialog != nullptr;
    }));
    // The print request must be used up once the dialog is there, or it would still be pending for
    // a later rendering.
    EXPECT_FALSE(editor->previews().needsPrint());
    dialog->reject();
}

}  // namespace
