// Find in Folder: the lines of the folder's files that hold the query.
#include <gtest/gtest.h>

#include <random>

#include "../shell/ShellTestSupport.h"
#include "FolderFiles.h"
#include "quickpanel/FolderTextSearch.h"
#include "quickpanel/TextMatcher.h"
#include "source/QtText.h"

namespace {

const auto never = [] { return false; };

QStringList rowsOf(const QList<QuickResult>& rows) {
    QStringList shown;
    for (const QuickResult& row : rows) shown.append(row.subtitle + row.keys + " " + row.title);
    return shown;
}

QList<QuickResult> search(const FolderFiles& folder, const QString& query, int threads = 0,
                          std::unordered_map<std::string, QString> opened = {}) {
    return FolderTextSearch::search({query, folder.scan(), std::move(opened), threads}, never);
}

TEST(FolderText, EveryMatchingLineInFileThenLineOrderRegardlessOfCase) {
    FolderFiles folder;
    folder.write("a.md", "Notes here\nnothing\r\nmore NOTES and notes\n");
    folder.write("b/c.md", "x\u0085y notes\u2028notes z\u2029\rNoTeS");
    folder.write("d.txt", "no match");
    EXPECT_EQ(rowsOf(search(folder, "notes")), (QStringList{"a.md:1 Notes here", "a.md:3 more NOTES and notes",
                                                            "b/c.md:2 y notes", "b/c.md:3 notes z", "b/c.md:5 NoTeS"}))
        << "CR LF is one line break; NEL, LINE and PARAGRAPH SEPARATOR and CR are line breaks too";
}

TEST(FolderText, AFileThatIsNotUtf8TextIsSkippedAndAnUnsavedTextIsSearchedInstead) {
    FolderFiles folder;
    folder.write("bad.md", "notes \xff\xfe here");
    folder.write("nul.md", QByteArray("notes\0here", 10));
    folder.write("good.md", "\xEF\xBB\xBFnotes on disk");
    EXPECT_EQ(rowsOf(search(folder, "notes")), QStringList{"good.md:1 notes on disk"});
    std::unordered_map<std::string, QString> opened{
        {QFile::encodeName(folder.path("good.md")).toStdString(), "edited\nnotes unsaved"}};
    EXPECT_EQ(rowsOf(search(folder, "notes", 0, opened)), QStringList{"good.md:2 notes unsaved"});
}

TEST(FolderText, TwoHundredRowsAtMostWhateverTheThreads) {
    FolderFiles folder;
    QByteArray many;
    for (int i = 0; i < 150; ++i) many += "word " + QByteArray::number(i) + "\n";
    folder.write("1.md", many);
    folder.write("2.md", many);
    folder.write("3.md", "word last\n");
    const QList<QuickResult> rows = search(folder, "WORD", 1);
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rowsOf(rows).last(), "2.md:50 word 49");
    EXPECT_EQ(rowsOf(search(folder, "WORD", 8)), rowsOf(rows));
}

TEST(FolderText, ASnippetStartsTwentyEightCharactersBeforeTheMatchAndHoldsAHundredAndTen) {
    const QString before = QString(40, 'a') + "e\u0301" + QString(27, 'b');  // é is one character of two units
    const QString line = "   " + before + "MATCH" + QString(200, 'c');
    const QString shown = FolderTextSearch::snippet(QtText::view(line), line.indexOf("MATCH"));
    EXPECT_TRUE(shown.startsWith("e\u0301bbb")) << "28 characters before the match";
    EXPECT_EQ(shown.size(), 111) << "110 characters, one of them two units";
    EXPECT_EQ(FolderTextSearch::snippet(u"  x MATCH  ", 4), "x MATCH") << "no white space at the ends";
}

TEST(TextMatcher, FoldsCaseOfEveryCharacterAndNothingElse) {
    struct Case {
        const char16_t* query;
        const char16_t* text;
        std::optional<int64_t> at;
    };
    const Case cases[] = {
        {u"straße", u"STRASSE straße", 8},  // no full folding: ß is not ss
        {u"kelvin", u"\u212Aelvin", 0},     // the Kelvin sign folds to k
        {u"σ", u"ΣΑΣ", 0},
        {u"é", u"e\u0301 É", 3},  // canonically equal forms are not folded together
        {u"메모", u"오늘 메모", 3},
        {u"\U0001F600x", u"a\U0001F600X", 1},
        {u"ab", u"a", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextMatcher(c.query).find(c.text), c.at);
    EXPECT_TRUE(TextMatcher(u"a\u2028b").matchesNoLine());
}

TEST(TextMatcher, BytesTurnAFileAwayOnlyWhenNoLineCanMatch) {
    // Random texts over an alphabet rich in case pairs and look-alikes: whenever a line matches, the bytes of its
    // file must say it may.
    const std::u16string alphabet = u"aAkKsSbB \n\u212A\u017F\u00DF\u00E9\u00C9\u0301메모\U0001F600";
    std::mt19937 random(7);
    const auto pick = [&](int length) {
        std::u16string text;
        while (int(text.size()) < length) {
            const size_t at = random() % alphabet.size();
            text += alphabet[at];
            if (QChar::isHighSurrogate(alphabet[at])) text += alphabet[at + 1];
            if (QChar::isLowSurrogate(alphabet[at])) text.pop_back();
        }
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::u16string query = pick(1 + int(random() % 3));
        const std::u16string text = pick(int(random() % 40));
        const TextMatcher matcher(query);
        const QByteArray bytes = QtText::string(text).toUtf8();
        if (!matcher.matchesNoLine() && matcher.find(text)) {
            EXPECT_TRUE(matcher.mayMatch(bytes.toStdString()))
                << QtText::string(query).toStdString() << " in " << QtText::string(text).toStdString();
        }
    }
}

}  // namespace
