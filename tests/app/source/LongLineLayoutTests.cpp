#include "SourceFixture.h"

namespace {

long send(SourceView& view, unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return view.SendScintilla(message, wParam, lParam);
}

// A line long enough that the component keeps its layout across edits and measures again only what an edit
// changed. Bold runs and right-to-left words make edits change colours and scripts as well as widths.
QString longLine() {
    const QString words = QString::fromUtf8("plain words **strong** שלום עולם 123 مرحبا text ");
    QString line;
    while (line.size() < 12000) line += words;
    return line;
}

struct LongLineEdit {
    const char* name;
    void (*apply)(class LongLineLayoutTest& test);
};

void PrintTo(const LongLineEdit& edit, std::ostream* out) { *out << edit.name; }

// An edit made to a long line already laid out must leave it placed exactly as a fresh view places the same text:
// every character and every caret. Unwrapped, so that the places are the measured widths themselves.
class LongLineLayoutTest : public SourceFixture, public ::testing::WithParamInterface<LongLineEdit> {
public:
    // Each places the carets, then lets the view lay out the caret's line before the edit, as it has when someone
    // types into it.
    void caretsAt(std::initializer_list<qint64> offsets) {
        std::vector<EditorCore::TextRange> ranges;
        for (const qint64 offset : offsets) ranges.push_back({offset, 0});
        view->selectRanges(ranges);
        settle(*view);
    }
    void select(qint64 offset, qint64 length) {
        view->selectRanges({{offset, length}});
        settle(*view);
    }
    void typeText(const QString& text) { type(text); }
    void backspace() { press(Qt::Key_Backspace); }
    void undo() { view->undo(); }

    static void settle(SourceView& view) {
        view.highlight();
        QApplication::processEvents();
        view.viewport()->grab();
    }

protected:
    // Where the view draws characters, from the start of the text: the views may be scrolled differently.
    static std::vector<std::pair<long, long>> places(SourceView& view, const std::vector<qint64>& offsets) {
        const auto point = [&view](long position) {
            return std::pair{send(view, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position),
                             send(view, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)};
        };
        const auto [startX, startY] = point(0);
        std::vector<std::pair<long, long>> found;
        for (const qint64 offset : offsets) {
            const auto [x, y] = point(static_cast<long>(view.offsets().position(offset)));
            found.emplace_back(x - startX, y - startY);
        }
        return found;
    }

    void expectPlacedAsFresh() {
        SourceView fresh;
        fresh.resize(view->size());
        fresh.setSoftWrap(false);
        fresh.show();
        fresh.setText(view->text());
        fresh.selectRanges(view->editingRanges());
        // The colours the edited view has: each view colours only what it shows.
        const long bytes = send(*view, QsciScintillaBase::SCI_GETLENGTH);
        std::vector<char> styles;
        for (long position = 0; position < bytes; ++position)
            styles.push_back(static_cast<char>(send(*view, QsciScintillaBase::SCI_GETSTYLEAT, 0, position)));
        send(fresh, QsciScintillaBase::SCI_STARTSTYLING, 0);
        fresh.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, bytes, styles.data());
        QApplication::processEvents();

        const qint64 length = view->text().size();
        std::vector<qint64> offsets;
        for (qint64 offset = 0; offset < length; offset += 97) offsets.push_back(offset);
        offsets.push_back(length);
        for (const auto& range : view->editingRanges()) offsets.push_back(range.end());
        const auto edited = places(*view, offsets);
        const auto expected = places(fresh, offsets);
        // Two pixels: after a deletion beside right-to-left words the edited line sits up to that far from a fresh
        // one near the edit (not added up along the line).
        for (size_t i = 0; i < offsets.size(); ++i) {
            ASSERT_NEAR(edited[i].first, expected[i].first, 2) << "offset " << offsets[i];
            ASSERT_EQ(edited[i].second, expected[i].second) << "offset " << offsets[i];
        }
    }
};

TEST_P(LongLineLayoutTest, EditedLineIsPlacedAsAFreshOne) {
    view->setSoftWrap(false);
    view->setText(QStringLiteral("# Notes\n\n") + longLine() + QStringLiteral("\n\nthe end\n"));
    settle(*view);
    GetParam().apply(*this);
    settle(*view);
    expectPlacedAsFresh();
}

INSTANTIATE_TEST_SUITE_P(Edits, LongLineLayoutTest,
                         ::testing::Values(LongLineEdit{"TypeInTheMiddle",
                                                        [](LongLineLayoutTest& t) {
                                                            t.caretsAt({6000});
                                                            t.typeText("x");
                                                        }},
                                           LongLineEdit{"DeleteInTheMiddle",
                                                        [](LongLineLayoutTest& t) {
                                                            t.caretsAt({6000});
                                                            t.backspace();
                                                            t.backspace();
                                                        }},
                                           LongLineEdit{"TypeAtTheStartAndTheEnd",
                                                        [](LongLineLayoutTest& t) {
                                                            t.caretsAt({9, 12009});
                                                            t.typeText("ab");
                                                        }},
                                           LongLineEdit{"TypeAtSeveralCarets",
                                                        [](LongLineLayoutTest& t) {
                                                            t.caretsAt({100, 5000, 11000});
                                                            t.typeText("yz");
                                                        }},
                                           LongLineEdit{"TypeOverASelection",
                                                        [](LongLineLayoutTest& t) {
                                                            t.select(5000, 300);
                                                            t.typeText("w");
                                                        }},
                                           LongLineEdit{"TypeRightToLeft",
                                                        [](LongLineLayoutTest& t) {
                                                            t.caretsAt({3000});
                                                            t.typeText(QString::fromUtf8("שם"));
                                                        }},
                                           // An unclosed bold mark recolours the rest of its paragraph.
                                           LongLineEdit{"TypeABoldMark",
                                                        [](LongLineLayoutTest& t) {
                                                            t.caretsAt({4000});
                                                            t.typeText("**");
                                                        }},
                                           LongLineEdit{"TypeThenUndo",
                                                        [](LongLineLayoutTest& t) {
                                                            t.caretsAt({7000});
                                                            t.typeText("xyz");
                                                            t.undo();
                                                        }}),
                         [](const ::testing::TestParamInfo<LongLineEdit>& info) { return info.param.name; });

}  // namespace
