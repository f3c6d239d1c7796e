/*
 * Turns spell checking on and off in a source view and reads the misspelling indicator at chosen
 * offsets. Tests that expect real corrections skip themselves where the dictionary is not
 * installed. The last test works on the dictionary class alone and catches Qt's log messages to
 * count its warnings.
 */
#include "SourceFixture.h"
#include "source/Indicators.h"
#include "source/SpellChecking.h"
#include "source/SpellDictionary.h"

namespace {

class SpellCheckingTest : public SourceFixture {
protected:
    bool underlined(qint64 offset) const {
        return view->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                   static_cast<unsigned long>(Indicators::misspelled),
                                   static_cast<long>(view->offsets().position(offset))) != 0;
    }
};

TEST_F(SpellCheckingTest, IsOffByDefault) {
    view->setText("a mispeled word");
    view->highlight();
    EXPECT_FALSE(view->spellChecking());
    EXPECT_FALSE(underlined(3));
}

TEST_F(SpellCheckingTest, UnderlinesMisspelledWordsAndSuggestsCorrections) {
    if (!SpellDictionary().isAvailable()) GTEST_SKIP() << "no en_US dictionary";
    view->setText("a mispeled word, 42 times");
    view->setSpellChecking(true);
    // Offset 3 lies in "mispeled", 12 in "word" and 18 in the number 42. No highlight() is called
    // here: the switch itself has to draw the underlines, and below to remove them.
    EXPECT_TRUE(underlined(3));
    EXPECT_FALSE(underlined(12));
    EXPECT_FALSE(underlined(18));
    EXPECT_TRUE(SpellDictionary().suggestions("mispeled").contains("misspelled"));

    view->setSpellChecking(false);
    EXPECT_FALSE(underlined(3));
}

TEST_F(SpellCheckingTest, LeavesCodeAndWebAddressesAlone) {
    if (!SpellDictionary().isAvailable()) GTEST_SKIP() << "no en_US dictionary";
    const QString text = "see `qwzx` and https://exmaple.org/pathh or www.exmaple.org\n```cpp\nqwzx\n```";
    view->setText(text);
    view->setSpellChecking(true);
    view->highlight();
    // Each word is tested where it first occurs: "qwzx" in the inline code, "exmaple" in the https
    // address and "cpp" behind the opening fence.
    for (const char* word : {"qwzx", "https", "exmaple", "pathh", "cpp"})
        EXPECT_FALSE(underlined(text.indexOf(word))) << word;
}

}  // namespace

namespace {

// A Qt message handler is a plain function that cannot capture anything, so the messages are
// gathered at namespace scope and cleared before use.
std::vector<QString> warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings.push_back(message);
}

// Without a dictionary every word passes; the log says so once, not for every view or every word.
TEST_F(SpellCheckingTest, AMissingDictionaryIsReportedOnce) {
    if (!SpellDictionary::libraryAvailable()) GTEST_SKIP() << "no Enchant library";
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const SpellDictionary first(QStringLiteral("xx_XX"));
    const SpellDictionary second(QStringLiteral("xx_XX"));
    // The handler applies to the whole process, so it is put back before the checks: a failing
    // ASSERT leaves the test at once and would skip it.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(first.isAvailable());
    EXPECT_TRUE(first.check(QStringLiteral("qwzx")));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("xx_XX"))) << warnings.front().toStdString();
}

}  // namespace
