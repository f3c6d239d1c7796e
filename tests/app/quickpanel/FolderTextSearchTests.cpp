// Find in Folder: the lines of the folder's files that hold the query.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <thread>

#include "../shell/ShellTestSupport.h"
#include "FolderFiles.h"
#include "quickpanel/FolderTextSearch.h"
#include "quickpanel/TextMatcher.h"
#include "source/QtText.h"

namespace {

// Passed as the second argument of the searches in these tests. It answers false whenever it is
// called, so no run depends on when or how often it is asked.
const auto never = [] { return false; };

// One string for each row, so that a failed comparison shows the whole answer at once. Subtitle
// "a.md", keys ":1" and title "Notes here" become "a.md:1 Notes here".
QStringList rowsOf(const QList<QuickResult>& rows) {
    QStringList shown;
    for (const QuickResult& row : rows) shown.append(row.subtitle + row.keys + " " + row.title);
    return shown;
}

// Scans the folder anew on each call, so files written since the last call are searched too. Tests
// that change a file after the scan have to call FolderTextSearch::search themselves with a list
// they took earlier. The keys of `opened` are absolute paths in the file system's encoding.
QList<QuickResult> search(const FolderFiles& folder, const QString& query, int threads = 0,
                          std::unordered_map<std::string, QString> opened = {}) {
    return FolderTextSearch::search({query, folder.scan(), std::move(opened), threads}, never);
}

TEST(FolderText, EveryMatchingLineInFileThenLineOrderRegardlessOfCase) {
    FolderFiles folder;
    folder.write("a.md", "Notes here\nnothing\r\nmore NOTES and notes\n");
    // The breaks give five lines: "x", "y notes", "notes z", an empty one between U+2029 and CR,
    // and "NoTeS". The empty line is why the last row says 5 and not 4.
    folder.write("b/c.md", "x\u0085y notes\u2028notes z\u2029\rNoTeS");
    folder.write("d.txt", "no match");
    EXPECT_EQ(rowsOf(search(folder, "notes")), (QStringList{"a.md:1 Notes here", "a.md:3 more NOTES and notes",
                                                            "b/c.md:2 y notes", "b/c.md:3 notes z", "b/c.md:5 NoTeS"}))
        << "CR LF is one line break; NEL, LINE and PARAGRAPH SEPARATOR and CR are line breaks too";
}

TEST(FolderText, AFileThatIsNotUtf8TextIsSkippedAndAnUnsavedTextIsSearchedInstead) {
    FolderFiles folder;
    folder.write("bad.md", "notes \xff\xfe here");
    // The length is given because a QByteArray made from a plain literal ends at the first zero
    // byte: 5 letters, the zero and 4 letters make 10.
    folder.write("nul.md", QByteArray("notes\0here", 10));
    // The file starts with a UTF-8 byte order mark, which must not show up in the row's title or
    // keep the file from being read as text.
    folder.write("good.md", "\xEF\xBB\xBFnotes on disk");
    EXPECT_EQ(rowsOf(search(folder, "notes")), QStringList{"good.md:1 notes on disk"});
    // The key has to be encoded just as the scan encodes its paths, or the unsaved text would not
    // be matched with its file.
    std::unordered_map<std::string, QString> opened{
        {QFile::encodeName(folder.path("good.md")).toStdString(), "edited\nnotes unsaved"}};
    EXPECT_EQ(rowsOf(search(folder, "notes", 0, opened)), QStringList{"good.md:2 notes unsaved"});
}

// Another program shrinks and regrows a large file as fast as it can while searches read it: each search ends
// normally, with the rows of the other files.
TEST(FolderText, AFileTruncatedWhileItIsReadEndsAsFarAsItWasRead) {
    FolderFiles folder;
    folder.write("a.md", "notes before\n");
    folder.write("big.md", "notes\n" + QByteArray(4 * 1024 * 1024, 'x') + "\nnotes\n");
    folder.write("c.md", "notes after\n");
    // Scanned once, before the truncating starts, so all searches get the same three files
    // whatever size big.md has at the moment.
    const ProjectFiles files = folder.scan();
    // Opened without O_TRUNC: the file keeps its text until the thread's first ftruncate.
    const int big = ::open(QFile::encodeName(folder.path("big.md")).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(big, 0);
    std::atomic<bool> done = false;
    std::atomic<int> truncations = 0;
    std::jthread truncating([&] {
        // Sizes go 0, 4 MiB, 0 and so on. Growing a file fills it with zero bytes, so after the
        // first cut its "notes" lines are gone for good. If ftruncate fails, the count stands
        // still and the deadline ends the loop below.
        for (off_t size = 0; !done; size = size == 0 ? 4 * 1024 * 1024 : 0, ++truncations)
            if (::ftruncate(big, size) != 0) return;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Goes on until there were both 40 searches and 2000 truncations, so that a fast machine does
    // not finish before the two have overlapped. The deadline is looked at after a search, so at
    // least one is checked.
    for (int searches = 0; searches < 40 || truncations < 2000; ++searches) {
        const QStringList rows = rowsOf(FolderTextSearch::search({"notes", files, {}, 4}, never));
        ASSERT_FALSE(rows.isEmpty());
        // Only the first and the last row are certain: big.md lies between them and may add rows
        // or none, depending on how far it was read.
        EXPECT_EQ(rows.first(), "a.md:1 notes before");
        EXPECT_EQ(rows.last(), "c.md:1 notes after");
        if (std::chrono::steady_clock::now() > deadline) break;
    }
    // The order matters: the flag ends the thread's loop, the join waits for its last ftruncate,
    // and only then may the descriptor be closed.
    done = true;
    truncating.join();
    ::close(big);
}

// A named pipe put in place of a file after the scan: opening it for reading would wait for a writer for good.
TEST(FolderText, APipeInPlaceOfAFileIsSkipped) {
    FolderFiles folder;
    folder.write("a.md", "notes a\n");
    folder.write("f3.md", "notes f3\n");
    folder.write("z.md", "notes z\n");
    // The scan must come before the swap, so that the list still names f3.md as the file it was.
    const ProjectFiles files = folder.scan();
    const QByteArray pipe = QFile::encodeName(folder.path("f3.md"));
    ASSERT_EQ(::unlink(pipe.constData()), 0);
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);

    // Runs on a thread of its own so that the test can stop waiting. With std::launch::async the
    // call starts at once; a deferred one would not run until its result is asked for, and
    // wait_for would not report it as ready.
    auto searched = std::async(std::launch::async, [&] {
        return FolderTextSearch::search({"notes", files, {}, 0}, never);
    });
    // A future from std::async blocks in its destructor until the call ends. A stuck search must
    // therefore be released before the assertion below leaves the test. Opening the pipe for
    // reading and writing does that without waiting for another side.
    const bool ended = searched.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) ::close(::open(pipe.constData(), O_RDWR));  // lets the stuck reader go, so that the test can end
    ASSERT_TRUE(ended) << "the search waits on the pipe";
    EXPECT_EQ(rowsOf(searched.get()), (QStringList{"a.md:1 notes a", "z.md:1 notes z"}));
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
    // 1.md gives 150 rows and 2.md the remaining 50 of the 200; 3.md is not reached.
    EXPECT_EQ(rowsOf(rows).last(), "2.md:50 word 49");
    // With eight threads a later file may be done before an earlier one, yet the rows and the
    // place of the cut must stay the same.
    EXPECT_EQ(rowsOf(search(folder, "WORD", 8)), rowsOf(rows));
}

TEST(FolderText, ASnippetStartsTwentyEightCharactersBeforeTheMatchAndHoldsAHundredAndTen) {
    const QString before = QString(40, 'a') + "e\u0301" + QString(27, 'b');  // é is one character of two units
    const QString line = "   " + before + "MATCH" + QString(200, 'c');
    // 28 characters back from MATCH are the 27 b's and the é. Counting UTF-16 units instead would
    // start the snippet at the bare accent, inside that character.
    const QString shown = FolderTextSearch::snippet(QtText::view(line), line.indexOf("MATCH"));
    EXPECT_TRUE(shown.startsWith("e\u0301bbb")) << "28 characters before the match";
    // é, 27 b's, the 5 letters of MATCH and 77 c's make 110 characters. é takes two units, hence
    // 111.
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
    // A line cannot contain a line break, so a query with U+2028 in it can be given up before any
    // text is read.
    EXPECT_TRUE(TextMatcher(u"a\u2028b").matchesNoLine());
}

TEST(TextMatcher, BytesTurnAFileAwayOnlyWhenNoLineCanMatch) {
    // Random texts over an alphabet rich in case pairs and look-alikes: whenever a line matches, the bytes of its
    // file must say it may.
    const std::u16string alphabet = u"aAkKsSbB \n\u212A\u017F\u00DF\u00E9\u00C9\u0301메모\U0001F600";
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const auto pick = [&](int length) {
        std::u16string text;
        while (int(text.size()) < length) {
            const size_t at = random() % alphabet.size();
            text += alphabet[at];
            // Takes both halves of a surrogate pair together, so a text may come out one unit
            // longer than asked. A low half drawn alone is dropped again by the next line, and the
            // loop draws once more.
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
        // The check goes one way only: mayMatch may say yes to a file without a match, which costs
        // a needless read, but a no for a matching text would lose rows. Queries with a line break
        // are left out, because find gets the whole text here and not single lines.
        if (!matcher.matchesNoLine() && matcher.find(text)) {
            EXPECT_TRUE(matcher.mayMatch(bytes.toStdString()))
                << QtText::string(query).toStdString() << " in " << QtText::string(text).toStdString();
        }
    }
}

}  // namespace
