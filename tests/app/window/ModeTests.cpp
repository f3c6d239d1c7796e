// Display modes: the stored preference and its rules, previews, dividers, zoom and the debounced highlight.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QScrollBar>
#include <QSplitter>

#include "WindowFixture.h"

namespace {
class Modes : public WindowFixture {
protected:
    // The page-less preview of a window made with `editor(…)`, once the window has settled and sent its first
    // place, with nothing recorded yet; null when the window has none.
    BlankPreview* quietPreview(EditorWindow* window) {
        settle();
        auto* preview = dynamic_cast<BlankPreview*>(window->preview());
        if (!preview) return nullptr;
        waitPastScrollSync();
        preview->syncs.clear();
        return preview;
    }

    // Returns once the scrolls made so far have reached the window and any sync they cause has been sent.
    static void waitPastScrollSync() {
        QCoreApplication::sendPostedEvents();
        waitPastTimers(EditorWindow::scrollSyncDelay);
    }
};

TEST_F(Modes, StartingModeFollowsThePreferenceWithinItsRules) {
    struct Case {
        const char* name;
        std::optional<Mode> preference;
        qint64 bytes;
        Mode expected;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, 10, Mode::split},
        {"source", Mode::source, 10, Mode::source},
        {"reading", Mode::reading, 10, Mode::reading},
        {"empty document not in reading", Mode::reading, 0, Mode::split},
        {"empty document in source", Mode::source, 0, Mode::source},
        {"exactly the limit follows the preference", Mode::reading, 1'000'000, Mode::reading},
        {"one byte over opens in source", Mode::reading, 1'000'001, Mode::source},
        {"over the limit without a preference", std::nullopt, 5'000'000, Mode::source},
    };
    for (const Case& c : cases) EXPECT_EQ(EditorWindow::startingMode(c.preference, c.bytes), c.expected) << c.name;
}

TEST_F(Modes, AStoredValueOutsideTheModesCountsAsSplit) {
    for (const QVariant& stored : {QVariant(3), QVariant(-1), QVariant(QStringLiteral("reading")), QVariant()}) {
        storeMode(stored);
        EXPECT_EQ(EditorWindow::storedMode(), std::nullopt) << stored.toString().toStdString();
    }
    storeMode(2);
    EXPECT_EQ(EditorWindow::storedMode(), Mode::reading);
}

TEST_F(Modes, PickingAModeIsRememberedForNewWindows) {
    EditorWindow* first = editor(QStringLiteral("# Text"));
    EXPECT_EQ(first->mode(), Mode::split);
    settle();
    const QList<int> sizes = qobject_cast<QSplitter*>(first->text()->parentWidget())->sizes();
    EXPECT_LE(std::abs(sizes.value(0) - sizes.value(1)), 1) << sizes.value(0) << " " << sizes.value(1);

    first->layout().segment(Mode::reading)->click();
    EXPECT_EQ(first->mode(), Mode::reading);
    EXPECT_EQ(EditorWindow::storedMode(), Mode::reading);
    EXPECT_EQ(editor(QStringLiteral("# Text"))->mode(), Mode::reading);
    EXPECT_EQ(editor()->mode(), Mode::split);
}

TEST_F(Modes, LargeDocumentsOpenInSourceCountingUtf8Bytes) {
    storeMode(2);
    EXPECT_EQ(editor(QString(500'000, QChar(0xE9)))->mode(), Mode::reading);  // 1,000,000 bytes
    EXPECT_EQ(editor(QString(500'000, QChar(0xE9)) + QLatin1Char('x'))->mode(), Mode::source);
}

TEST_F(Modes, ModesShowTheirPanesAndDividers) {
    EditorWindow* window = editor(QStringLiteral("text"));
    struct Case {
        Mode mode;
        bool source, reader, divider;
    };
    const Case cases[] = {
        {Mode::source, true, false, false}, {Mode::split, true, true, true}, {Mode::reading, false, true, false}};
    for (const Case& c : cases) {
        window->setMode(c.mode, false);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(!window->text()->isHidden(), c.source);
        EXPECT_EQ(!window->layout().reader()->isHidden(), c.reader);
        EXPECT_EQ(window->layout().isDividerShown(), c.divider);
        EXPECT_TRUE(window->layout().segment(c.mode)->isChecked());
    }
    EXPECT_EQ(EditorWindow::storedMode(), std::nullopt);
}

TEST_F(Modes, SourceModeReleasesThePreviewAndTheOthersMakeANewOne) {
    EditorWindow* window = editor(QStringLiteral("text"));
    settle();
    PreviewController* first = window->preview();
    ASSERT_NE(first, nullptr);
    window->setMode(Mode::source, false);
    EXPECT_EQ(window->preview(), nullptr);
    window->setMode(Mode::reading, false);
    EXPECT_EQ(window->preview(), nullptr);  // made after the current event
    settle();
    ASSERT_NE(window->preview(), nullptr);
    EXPECT_TRUE(window->layout().reader()->isAncestorOf(window->preview()->view()));
}

TEST_F(Modes, FindAndPrintLeaveTheHiddenModesWithoutRememberingIt) {
    storeMode(2);
    EditorWindow* window = editor(QStringLiteral("text"));
    window->findText(FindAction::showFind);
    EXPECT_EQ(window->mode(), Mode::split);
    window->setMode(Mode::source, false);
    window->printPreview();
    EXPECT_EQ(window->mode(), Mode::split);
    EXPECT_TRUE(window->previews().needsPrint());
    EXPECT_NE(window->preview(), nullptr);
    EXPECT_EQ(EditorWindow::storedMode(), Mode::reading);
}

TEST_F(Modes, ZoomStaysWithinItsLimitsAndZoomsThePage) {
    EditorWindow* window = editor(QStringLiteral("text"));
    settle();
    auto* preview = dynamic_cast<BlankPreview*>(window->preview());
    ASSERT_TRUE(preview);
    window->zoom(30);
    window->fontLarger();
    EXPECT_EQ(window->pointSize(), 30);
    EXPECT_DOUBLE_EQ(preview->pageZoom(), 2.0);
    window->zoom(11);
    window->fontSmaller();
    EXPECT_EQ(window->pointSize(), 11);
    window->fontNormal();
    EXPECT_EQ(window->pointSize(), 15);
    EXPECT_DOUBLE_EQ(preview->pageZoom(), 1.0);
    window->zoom(-400);
    EXPECT_EQ(window->pointSize(), 11);
}

// Four hundred short lines: more than a window shows.
QString longText() {
    QStringList lines;
    for (int index = 0; index < 400; ++index) lines << QStringLiteral("line %1").arg(index);
    return lines.join(u'\n');
}

TEST_F(Modes, ScrollingTheSourceInSplitSyncsThePageOnceAfterTheBurst) {
    EditorWindow* window = editor(longText());
    BlankPreview* preview = quietPreview(window);
    ASSERT_TRUE(preview);
    QScrollBar* bar = window->text()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Each step reaches the window at once, within the quiet time of the one before.
    std::vector<std::function<void()>> steps;
    for (const int step : {10, 20, 30, 150}) {
        steps.emplace_back([bar, step] {
            bar->setValue(step);
            QCoreApplication::sendPostedEvents();
        });
    }
    runBurst(steps, EditorWindow::scrollSyncDelay / 3);
    EXPECT_TRUE(preview->syncs.empty()) << "debounced";
    ASSERT_TRUE(waitFor([preview] { return !preview->syncs.empty(); }));
    waitPastScrollSync();
    EXPECT_EQ(preview->syncs.size(), 1u);
    EXPECT_EQ(preview->syncs.back(), (SourcePlace{150, 0, SourcePlace::Edge::none})) << "the line at the top";
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([preview] { return preview->syncs.size() == 2; }));
    EXPECT_EQ(preview->syncs.back().edge, SourcePlace::Edge::bottom);

    window->setMode(Mode::reading, false);
    bar->setValue(0);
    window->scrolled();  // the hidden view tells of no scroll of its own
    waitPastScrollSync();
    EXPECT_EQ(preview->syncs.size(), 2u) << "only the split mode syncs";

    EditorWindow* shortText = editor(QStringLiteral("short"));
    settle();
    auto* unscrolled = dynamic_cast<BlankPreview*>(shortText->preview());
    ASSERT_TRUE(unscrolled);
    shortText->scrolled();
    waitPastScrollSync();
    EXPECT_TRUE(unscrolled->syncs.empty()) << "a text that fits has nothing to sync";
}

// Scrolls the view makes itself (keys, find, a jump) never touch the scroll bar's signal: the preview follows them.
TEST_F(Modes, AScrollTheSourceMakesItselfMovesThePreviewToo) {
    EditorWindow* window = editor(longText());
    BlankPreview* preview = quietPreview(window);
    ASSERT_TRUE(preview);
    window->text()->setFocus();
    press(Qt::Key_End, {}, Qt::ControlModifier);
    EXPECT_TRUE(waitFor(
        [preview] { return !preview->syncs.empty() && preview->syncs.back().edge == SourcePlace::Edge::bottom; }));
}

// The page scrolled by the reader moves the source to the same place, and that move is not sent back to the page;
// reading mode keeps the reader's place for when the source shows again.
TEST_F(Modes, ThePageAndTheSourceFollowEachOtherWithoutChasing) {
    QStringList lines;
    for (int index = 0; index < 400; ++index) lines << QStringLiteral("line %1").arg(index);
    // A line long enough to wrap over several rows.
    lines[250] = QStringLiteral("word ").repeated(400);
    EditorWindow* window = editor(lines.join(u'\n'));
    BlankPreview* preview = quietPreview(window);
    ASSERT_TRUE(preview);
    const auto topRow = [&] { return window->text()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE); };
    const auto rowOf = [&](long line) {
        return window->text()->SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE,
                                             static_cast<unsigned long>(line));
    };

    window->previewScrolled({120, 0.3, SourcePlace::Edge::none});
    EXPECT_EQ(topRow(), rowOf(120));
    const long rows = window->text()->SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 250UL);
    ASSERT_GT(rows, 3);
    window->previewScrolled({250, 0.5, SourcePlace::Edge::none});
    EXPECT_EQ(topRow(), rowOf(250) + rows / 2) << "half way through the wrapped line";
    waitPastScrollSync();
    EXPECT_TRUE(preview->syncs.empty()) << "the source's move is not sent back to the page";

    window->text()->verticalScrollBar()->setValue(int(rowOf(300)));
    ASSERT_TRUE(waitFor([preview] { return !preview->syncs.empty(); }));
    waitPastScrollSync();
    ASSERT_EQ(preview->syncs.size(), 1u);
    EXPECT_EQ(preview->syncs.back(), (SourcePlace{300, 0, SourcePlace::Edge::none}));

    window->setMode(Mode::reading, false);
    window->previewScrolled({42, 0, SourcePlace::Edge::none});
    window->setMode(Mode::split, false);
    settle();
    EXPECT_EQ(topRow(), rowOf(42)) << "the source shows where the reader was";
    waitPastScrollSync();
    EXPECT_EQ(preview->syncs.size(), 1u) << "and the page is not asked to go there again";
    window->previewScrolled({0, 0, SourcePlace::Edge::bottom});
    EXPECT_EQ(window->text()->verticalScrollBar()->value(), window->text()->verticalScrollBar()->maximum());
}

// Under the sanitizers, a leak of its views (the header row and its buttons live outside the window until a tab
// row shows them) fails the run.
TEST_F(Modes, AWindowDeletedBeforeItShowsLeavesNothingBehind) {
    auto window = std::make_unique<EditorWindow>(QStringLiteral("text"));
    EXPECT_FALSE(window->window()->isVisible());
    window.reset();
}

TEST_F(Modes, DividerLimits) {
    struct Case {
        int x, width, sidebar, panes;
    };
    const Case cases[] = {
        {100, 1080, 160, 200},                       // below both minimums
        {300, 1080, 300, 300},                       // free
        {600, 1080, 480, 600},                       // sidebar at most 480
        {700, 1000, 480, 700},                       // pane keeps 200 on the right only past 800
        {900, 1000, 480, 800}, {200, 500, 80, 200},  // a narrow layout: W − 420 wins over 160
        {200, 350, -70, 150},                        // and W − 200 over 200
        {50, 300, -120, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditorLayout::constrainSidebar(c.x, c.width), c.sidebar) << c.x << " in " << c.width;
        EXPECT_EQ(EditorLayout::constrainPanes(c.x, c.width), c.panes) << c.x << " in " << c.width;
    }
}

TEST_F(Modes, ABurstOfEditsHighlightsOnceAfterIt) {
    EditorWindow* window = editor(QStringLiteral("text"));
    waitPastTimers(EditorWindow::highlightDelay);
    int runs = 0;
    QObject::connect(window, &EditorWindow::highlighted, [&] { ++runs; });
    // Each edit within the quiet time of the one before, however slowly the machine delivers them.
    const std::vector<std::function<void()>> edits(5, [window] {
        window->text()->insert(QStringLiteral("x"));
        QCoreApplication::sendPostedEvents();  // the view announces its edits after the event
    });
    runBurst(edits, EditorWindow::highlightDelay / 3);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(waitFor([&runs] { return runs > 0; }));
    waitPastTimers(EditorWindow::highlightDelay);
    EXPECT_EQ(runs, 1);

    window->setMode(Mode::reading, false);
    window->text()->insert(QStringLiteral("y"));
    QCoreApplication::sendPostedEvents();
    waitPastTimers(EditorWindow::highlightDelay);
    EXPECT_EQ(runs, 1) << "the hidden source is not highlighted";
}

TEST_F(Modes, EditsRaiseTheRevision) {
    EditorWindow* window = editor(QStringLiteral("text"));
    const qint64 before = window->revision();
    window->text()->insert(QStringLiteral("a"));
    settle();
    window->text()->setSelection(0, 0, 0, 2);
    window->text()->removeSelectedText();
    settle();
    EXPECT_EQ(window->revision(), before + 2);
    window->text()->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0ul);
    window->text()->SendScintilla(QsciScintillaBase::SCI_SETSTYLING, 2ul, 3l);
    settle();
    EXPECT_EQ(window->revision(), before + 2);
}
}  // namespace
