// The commands that read the whole text, on a text long enough to be read on a worker thread: their results equal
// those computed in place, a result for an older revision is dropped, and a repeat at the same revision answers at
// once.
#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Markdown.h>

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "WindowFixture.h"
#include "source/LatestWork.h"
#include "source/QtText.h"
#include "window/TextCommands.h"

using EditorCore::TextRange;

namespace {

// Collects the detail text of information alerts, so that a test can tell both what was shown and
// that nothing was.
class LongText : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Alerts::captureInformation([this](const QString&, const QString& detail) { information.push_back(detail); },
                                   [this] { ++beeps; });
    }
    // The callbacks capture this fixture, so they are replaced by empty ones before it goes away.
    void TearDown() override {
        Alerts::captureInformation({}, {});
        WindowFixture::TearDown();
    }

    // Sections with a heading, prose (with a non-BMP character and a CR LF), an open and a done task.
    static QString longText() {
        // The text ends more than 20,000 units past the in-place limit, so the small edits of
        // these tests cannot bring it back under. Heading levels cycle from 1 to 3: section 1
        // starts with "## Part 1", section 3 with "# Part 3" again. The same text comes out of
        // every call, which lets a test make it anew for comparison.
        QString text;
        for (int i = 0; text.size() <= LatestWork::inPlaceUnits + 20'000; ++i) {
            const QString n = QString::number(i);
            text +=
                QStringLiteral("%1 Part %2\n\nProse 😀 of part %2,\r\nlong enough.\n\n  - [ ] open %2\n- [x] done\n\n")
                    .arg(QString(i % 3 + 1, u'#'), n);
        }
        return text;
    }

    static std::vector<qint64> headingOffsets(const QString& text) {
        std::vector<qint64> offsets;
        for (const EditorCore::Heading& heading : EditorCore::Markdown::headings(QtText::view(text)))
            offsets.push_back(heading.offset);
        return offsets;
    }

    // This is the caret only while the selection is empty, as it is wherever these tests ask.
    static qint64 caret(EditorWindow* window) { return window->text()->primarySelection().location; }

    std::vector<QString> information;
    int beeps = 0;
};

TEST_F(LongText, NavigationLandsWhereTheInPlaceComputationDoes) {
    const QString text = longText();
    EditorWindow* window = editor(text);
    window->loadPendingText();
    const std::vector<qint64> headings = headingOffsets(text);
    // Only open tasks are navigation targets; the done ones in each section must be passed over.
    // The copy below is needed because int64_t and qint64 can be different types of the same
    // width.
    const std::vector<int64_t> found = EditorCore::Markdown::uncheckedTasks(QtText::view(text));
    const std::vector<qint64> tasks(found.begin(), found.end());
    ASSERT_GT(headings.size(), 1000u);
    ASSERT_GT(tasks.size(), 1000u);
    // From the middle of a line in the middle of the text, from the first and last heading (wrapping around).
    const qint64 middle = text.indexOf(QStringLiteral("long enough"), text.size() / 2) + 3;
    // The first offset strictly past the position. It is dereferenced unchecked, so a later entry
    // must exist; the wrapping cases therefore name their targets directly.
    const auto after = [](const std::vector<qint64>& all, qint64 at) {
        return *std::upper_bound(all.begin(), all.end(), at);
    };
    // The last offset strictly below the position, which needs at least one such entry. Callers
    // pass the start of the caret's line, so an item on that line would not count as the previous
    // one.
    const auto before = [](const std::vector<qint64>& all, qint64 at) {
        return *(std::lower_bound(all.begin(), all.end(), at) - 1);
    };
    // The caret's line begins after the line feed of the CR LF, so with the caret three characters
    // into "long enough" this is middle - 3.
    const qint64 lineStart = text.lastIndexOf(u'\n', middle) + 1;
    struct Case {
        bool headings;
        bool forward;
        qint64 from;
        qint64 to;
    };
    // Besides the two directions from the middle, the rows wrap: next from the last heading gives
    // the first, previous from the first heading or task gives the last.
    const Case cases[] = {
        {true, true, middle, after(headings, middle)},   {true, false, middle, before(headings, lineStart)},
        {true, true, headings.back(), headings.front()}, {true, false, headings.front(), headings.back()},
        {false, true, middle, after(tasks, middle)},     {false, false, middle, before(tasks, lineStart)},
        {false, false, tasks.front(), tasks.back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.headings ? " heading " : " task ") +
                     (c.forward ? "next" : "previous"));
        // A space goes in and comes out again, so the text and the expected offsets stay the same
        // while answers kept from the previous case no longer apply.
        window->text()->replaceText({0, 0}, QStringLiteral(" "), {0, 0}, false);  // a new revision: nothing known
        window->text()->replaceText({0, 1}, QString(), {0, 0}, false);
        // Placed after the two edits, since they leave the caret at 0.
        window->select({{c.from, 0}}, {c.from, 0});
        window->commands().navigate(c.headings, c.forward);
        EXPECT_EQ(caret(window), c.from) << "computed on a worker, not in place";
        LatestWork::settle();
        EXPECT_EQ(caret(window), c.to);
        // The same command on the same text answers from what is known.
        window->select({{c.from, 0}}, {c.from, 0});
        // Nothing settles between this call and the check, so the answer must come within the call
        // itself.
        window->commands().navigate(c.headings, c.forward);
        EXPECT_EQ(caret(window), c.to);
    }
}

TEST_F(LongText, AResultForAnOlderRevisionIsDropped) {
    EditorWindow* window = editor(longText());
    window->loadPendingText();
    // The caret is inside the first heading, so a jump worked out for the old text would carry it
    // on to Part 1.
    window->select({{5, 0}}, {5, 0});
    window->commands().navigate(true, true);
    window->commands().showStatistics(window->window());
    // Both commands are under way when this edit raises the revision. It leaves the caret at 1,
    // which tells an untouched caret from one that jumped.
    window->text()->replaceText({0, 0}, QStringLiteral("x"), {1, 0}, false);
    LatestWork::settle();
    EXPECT_EQ(caret(window), 1) << "no jump computed for the text before the edit";
    EXPECT_TRUE(information.empty()) << "no statistics of the text before the edit";
    // Asked again, they are computed for the text as it is now.
    window->commands().showStatistics(window->window());
    LatestWork::settle();
    // Exactly one alert also shows that the dropped result did not turn up late.
    ASSERT_EQ(information.size(), 1u);
    // Counted from the window's current text, so the inserted x is included.
    const EditorCore::DocumentStatistics expected = EditorCore::DocumentStatistics::of(QtText::view(window->string()));
    EXPECT_EQ(information.front(), QStringLiteral("%1 words  ·  %2 characters  ·  %3 lines")
                                       .arg(expected.words)
                                       .arg(expected.characters)
                                       .arg(expected.lines));
}

TEST_F(LongText, TheOutlineMenuEqualsTheOneMadeInPlace) {
    EditorWindow* window = editor(longText());
    window->loadPendingText();
    window->outline();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the headings are read on a worker";
    LatestWork::settle();
    // The result is not checked here: if no menu opens in time, the cast below gives null and the
    // assertion stops the test.
    waitFor([] { return QApplication::activePopupWidget() != nullptr; });
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(shown);
    const QString text = longText();
    const std::vector<EditorCore::Heading> inPlace = EditorCore::Markdown::headings(QtText::view(text));
    const QList<QAction*> items = shown->actions();
    ASSERT_EQ(size_t(items.size()), inPlace.size());
    // With the counts equal, the first, middle and last items stand for the rest.
    for (const qsizetype i : {qsizetype(0), items.size() / 2, items.size() - 1}) {
        const EditorCore::Heading& heading = inPlace[size_t(i)];
        // Each level below the first indents by two em spaces, so a level 3 title is preceded by
        // four.
        EXPECT_EQ(items[i]->text(), QString((heading.level - 1) * 2, QChar(0x2003)) + QtText::string(heading.title));
        EXPECT_EQ(items[i]->property("tag").toLongLong(), heading.offset);
    }
    // Triggering the item stands in for a click; it must put the caret at the offset kept in its
    // tag.
    items.back()->trigger();
    EXPECT_EQ(caret(window), inPlace.back().offset);
    shown->close();
}

}  // namespace
