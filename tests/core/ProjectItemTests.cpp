/*
 * Checks scanning, rescanning and match scoring of ProjectItem. The fixture builds real files and
 * folders under a temporary root, scans them, and flattens the result into names, paths or an
 * outline that one expectation can compare. A scan gives back a tree and a flat list of editable
 * files; many tests look at both, because an entry can stand in the tree and still be absent from
 * the list. The tests without the fixture build items directly from a location and a relative
 * path, and compare their keys and scores with those of QuickSearch.
 */
#include <EditorCore/ProjectItem.h>
#include <EditorCore/QuickSearch.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace EditorCore;
namespace fs = std::filesystem;

namespace {

// A scratch folder made fresh for each test and removed afterwards.
class ProjectItemScan : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in this string with the name it chose, so the string must be
        // writable, and it only names the folder after the call succeeded.
        std::string pattern = (fs::temp_directory_path() / "quillory-scan-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + root.string() + "'";  // copes with paths beyond PATH_MAX
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Parents come first because an ofstream does not create folders and would fail without a
    // word: "A/sub/deep.md" first makes A and A/sub.
    void file(const std::string& path) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << "text\n";
    }
    void folder(const std::string& path) { fs::create_directories(root / path); }

    // Direct children only, in the order the tree holds them, so comparing the result also checks
    // the sorting.
    static std::vector<std::string> names(const ProjectItem& item) {
        std::vector<std::string> result;
        for (const auto& child : item.children) result.push_back(child->url().filename().string());
        return result;
    }
    static std::vector<Text> paths(const std::vector<ProjectItem::Ptr>& files) {
        std::vector<Text> result;
        for (const auto& item : files) result.emplace_back(item->relativePath());
        return result;
    }
    // Every item below `item`, depth first: its relative path, "/" after a folder, "*" after an editable file.
    static std::vector<std::string> outline(const ProjectItem& item) {
        std::vector<std::string> lines;
        for (const auto& c : item.children) {
            const TextView path = c->relativePath();
            // Narrows each UTF-16 unit to one char, which keeps the path readable only for ASCII
            // names such as those in the rescan test.
            lines.push_back(std::string(path.begin(), path.end()) + (c->isFolder ? "/" : c->canEdit ? "*" : ""));
            // The vector returned for the child lives until the loop ends, so its lines can be
            // moved out instead of copied.
            for (std::string& line : outline(*c)) lines.push_back(std::move(line));
        }
        return lines;
    }
    // The reference points into the tree, so the tree must outlive it. A missing name throws,
    // which fails the test with that name instead of going on with a bad reference.
    static const ProjectItem& child(const ProjectItem& item, const std::string& name) {
        for (const auto& c : item.children)
            if (c->url().filename() == name) return *c;
        throw std::runtime_error("no child " + name);
    }

    // The plain case: no callback for an early top level, and a cancel check that answers no each
    // time.
    static ProjectItem::Scan scan(const fs::path& at) {
        return ProjectItem::scan(at, {}, [] { return false; });
    }

    fs::path root;
};

}  // namespace

TEST_F(ProjectItemScan, SortsFoldersFirstThenNamesAsPeopleReadThem) {
    // Plain byte order would put "Z.md" before "a.md" and "note10.md" before "note2.md", so these
    // names tell the two orders apart.
    for (const char* f : {"b/c.txt", "A/inner.md", "A/sub/deep.md", "Z.md", "a.md", "note10.md", "note2.md",
                          "README.MD", "x.markdown", "pic.png"})
        file(f);
    // A folder and a pipe with an editable extension: neither may count as an editable file
    // because of its name alone.
    folder("docs.md");
    ASSERT_EQ(mkfifo((root / "pipe.md").c_str(), 0600), 0);

    const auto [tree, files] = scan(root);

    EXPECT_EQ(names(*tree), (std::vector<std::string>{"A", "b", "docs.md", "a.md", "note2.md", "note10.md", "pic.png",
                                                      "pipe.md", "README.MD", "x.markdown", "Z.md"}));
    // A folder's own files come before those of its subfolders: the six at the top, then
    // A/inner.md, A/sub/deep.md and b/c.txt. In the tree the folders stand first instead. pic.png
    // and pipe.md are missing here because they cannot be edited.
    EXPECT_EQ(paths(files), (std::vector<Text>{u"a.md", u"note2.md", u"note10.md", u"README.MD", u"x.markdown", u"Z.md",
                                               u"A/inner.md", u"A/sub/deep.md", u"b/c.txt"}));
    EXPECT_TRUE(child(*tree, "docs.md").isFolder);
    EXPECT_FALSE(child(*tree, "docs.md").canEdit);
    EXPECT_FALSE(child(*tree, "pipe.md").canEdit);  // neither folder nor regular file
    EXPECT_FALSE(child(*tree, "pic.png").canEdit);
    EXPECT_EQ(tree->relativePath(), u"");
    EXPECT_EQ(child(child(*tree, "A"), "sub").key(), u"a/sub");
    EXPECT_EQ(child(*tree, "README.MD").nameKey(), u"readme.md");
}

// More entries than one directory read returns.
TEST_F(ProjectItemScan, ReadsALargeFolderCompletely) {
    for (int i = 1; i <= 2000; ++i)
        std::ofstream(root / ("a fairly long file name number " + std::to_string(i) + ".md"));
    file(".hidden.md");

    const auto [tree, files] = scan(root);

    // 2000, not 2001: the hidden file is left out. This is an assertion because front() and back()
    // below need a list that is not empty.
    ASSERT_EQ(files.size(), 2000u);
    EXPECT_EQ(files.front()->relativePath(), u"a fairly long file name number 1.md");
    // Number 2 follows number 1; compared as plain text, 10 would come before it.
    EXPECT_EQ(files[1]->relativePath(), u"a fairly long file name number 2.md");
    EXPECT_EQ(files.back()->relativePath(), u"a fairly long file name number 2000.md");
}

TEST_F(ProjectItemScan, LeavesOutLinksHiddenEntriesAndBuildFolders) {
    file("kept.md");
    file("node_modules/pkg/readme.md");
    file("DerivedData/build.txt");
    file(".hidden.md");
    file(".git/config.md");
    file("docs/node_modules");  // only folders of that name are left out
    folder("target");
    file("target/t.md");
    fs::create_directory_symlink(root / "target", root / "link");
    fs::create_symlink(root / "kept.md", root / "alias.md");
    fs::create_symlink(root / "missing", root / "dangling.md");
    fs::create_directory_symlink(root, root / "target" / "loop");  // followed, this would never end

    const auto [tree, files] = scan(root);

    // "target" is an ordinary folder and stays, while the links to it and to kept.md go, even
    // though what they point to is inside the root.
    EXPECT_EQ(names(*tree), (std::vector<std::string>{"docs", "target", "kept.md"}));
    // The regular file named node_modules is kept in the tree, but without an editable extension
    // it does not reach the file list below.
    EXPECT_EQ(names(child(*tree, "docs")), (std::vector<std::string>{"node_modules"}));
    EXPECT_EQ(paths(files), (std::vector<Text>{u"kept.md", u"target/t.md"}));
}

// Root reads any folder whatever its mode, so this case needs an ordinary user.
TEST_F(ProjectItemScan, KeepsAFolderItCannotReadAsInaccessible) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: permissions do not stop root from reading a folder";
    file("locked/secret.md");
    file("open/visible.md");
    ASSERT_EQ(chmod((root / "locked").c_str(), 0), 0);

    const auto [tree, files] = scan(root);
    // The mode is given back before the checks, since child() may throw, and TearDown could not
    // empty a folder its user may not read.
    chmod((root / "locked").c_str(), 0700);

    EXPECT_TRUE(child(*tree, "locked").inaccessible);
    EXPECT_TRUE(child(*tree, "locked").children.empty());
    EXPECT_FALSE(child(*tree, "open").inaccessible);
    EXPECT_EQ(paths(files), (std::vector<Text>{u"open/visible.md"}));
}

// A folder whose path is longer than the system accepts cannot be opened even by root; it stays in the
// tree, marked, and its siblings are read as usual.
TEST_F(ProjectItemScan, KeepsAFolderItCannotOpenAsInaccessible) {
    file("open/visible.md");
    const std::string longName(200, 'n');
    // The chain is built one level at a time relative to an open folder, because the system would
    // refuse the full path once it grows past PATH_MAX. Each single name stays short enough to be
    // accepted.
    int at = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);
    size_t depth = 0;
    // `length` is the path length of the folder held in `at`, and each level adds 200 bytes and a
    // slash. With a root of 30 bytes and a PATH_MAX of 4096, the 20th level ends at 4050, so a
    // 21st is made and ends at 4251; `depth` is then 21.
    for (size_t length = root.native().size(); length <= PATH_MAX; length += longName.size() + 1, ++depth) {
        ASSERT_EQ(mkdirat(at, longName.c_str(), 0700), 0);
        const int next = openat(at, longName.c_str(), O_RDONLY | O_DIRECTORY);
        // The parent is closed before `next` is checked, so at most two descriptors of the chain
        // are open at once.
        close(at);
        ASSERT_GE(next, 0);
        at = next;
    }
    close(at);

    const auto [tree, files] = scan(root);

    const ProjectItem* item = &child(*tree, longName);
    // child() already gave the first level, so at most depth - 1 steps lead to the deepest folder.
    // Without that bound front() could be called on its empty list of children.
    for (size_t level = 1; level < depth && !item->inaccessible; ++level) item = item->children.front().get();
    EXPECT_TRUE(item->inaccessible);
    EXPECT_TRUE(item->children.empty());
    // Shows that the marked folder is one whose path really is too long, not one above it that
    // could have been opened. The item still holds the full path.
    EXPECT_GT(item->url().native().size(), size_t{PATH_MAX});
    EXPECT_EQ(paths(files), (std::vector<Text>{u"open/visible.md"}));
}

TEST_F(ProjectItemScan, ARootThatIsNoFolderIsInaccessible) {
    file("plain.md");
    // A path that does not exist and one that names a regular file must give the same result: an
    // empty root, still called a folder, and no exception.
    for (const fs::path& at : {root / "missing", root / "plain.md"}) {
        const auto [tree, files] = scan(at);
        EXPECT_TRUE(tree->inaccessible) << at;
        EXPECT_TRUE(tree->isFolder);
        EXPECT_TRUE(tree->children.empty());
        EXPECT_TRUE(files.empty());
    }
}

TEST_F(ProjectItemScan, HandsOutTheTopLevelFirstWhenThereAreSubfolders) {
    file("top.md");
    file("sub/deep.md");
    std::vector<ProjectItem::Ptr> ready;
    const auto [tree, files] = ProjectItem::scan(
        root, [&](ProjectItem::Ptr early) { ready.push_back(early); }, [] { return false; });

    // Exactly one call. The checks below run after the scan has ended, so they also show that the
    // tree handed out early was not filled in later.
    ASSERT_EQ(ready.size(), 1u);
    const ProjectItem& early = *ready.front();
    EXPECT_NE(&early, tree.get());
    EXPECT_EQ(names(early), (std::vector<std::string>{"sub", "top.md"}));
    EXPECT_TRUE(early.children[0]->children.empty());  // a stand-in, not the scanned folder
    EXPECT_NE(early.children[0], tree->children[0]);
    EXPECT_EQ(early.children[0]->relativePath(), u"sub");
    EXPECT_EQ(early.children[1], tree->children[1]);  // file nodes are shared
    EXPECT_EQ(names(*tree->children[0]), (std::vector<std::string>{"deep.md"}));

    // With the only subfolder gone, the top level is already the whole tree, and the callback must
    // not be called.
    ready.clear();
    fs::remove_all(root / "sub");
    ProjectItem::scan(
        root, [&](ProjectItem::Ptr early) { ready.push_back(early); }, [] { return false; });
    EXPECT_TRUE(ready.empty());
}

TEST_F(ProjectItemScan, StopsWhenCancelled) {
    for (const char* f : {"a.md", "b.md", "c.md", "sub/d.md"}) file(f);

    // Cancelled from the very first question. The root is empty but not marked inaccessible, so a
    // stopped scan can be told from a folder that cannot be read.
    const auto [untouched, none] = ProjectItem::scan(root, {}, [] { return true; });
    EXPECT_TRUE(untouched->children.empty());
    EXPECT_FALSE(untouched->inaccessible);
    EXPECT_TRUE(none.empty());

    // Cancelled while reading the top level: what was read stays, unsorted and not listed as files.
    int answers = 0;
    // The first three questions are answered no and the fourth yes. The 2 below therefore depends
    // on how often the scan asks, and moves if that changes. Only the number is checked, since the
    // system returns directory entries in no fixed order.
    const auto [partial, files] = ProjectItem::scan(root, {}, [&] { return ++answers > 3; });
    EXPECT_EQ(partial->children.size(), 2u);
    EXPECT_TRUE(files.empty());
}

TEST_F(ProjectItemScan, ARescanReadsWhatChangedAndAgreesWithAFullScan) {
    for (const char* f : {"keep/a.md", "keep/deep/b.md", "edit/old.md", "edit/gone.md", "moved/x.md", "swap/f.md"})
        file(f);
    const ProjectItem::Scan before = scan(root);
    // Taken before the rescan, so that a change made to the old tree through a shared node would
    // show in the comparison below.
    const std::vector<std::string> outlineBefore = outline(*before.tree);

    fs::remove(root / "edit/gone.md");
    file("edit/new.md");
    file("made/inner/c.md");
    fs::rename(root / "moved", root / "edit/moved");
    fs::remove_all(root / "swap");  // another folder of the same name: nothing of the old one may stay
    file("swap/other.md");
    const auto at = [this](const char* path) { return (root / path).string(); };
    // The first list names folders whose own entries changed: the root gained "made" and lost
    // "moved", and "edit" was edited. It also holds a path outside the tree, which must do no
    // harm. The second list names folders that are new or replaced, to be read with what lies
    // below them: "made/inner" is not named separately.
    const ProjectItem::Changes changes{{root.string(), at("edit"), "/nowhere/else"},
                                       {at("made"), at("edit/moved"), at("swap")}};

    const ProjectItem::Scan after = ProjectItem::rescan(before.tree, changes, [] { return false; });
    const ProjectItem::Scan full = scan(root);

    EXPECT_EQ(outline(*after.tree), outline(*full.tree));
    EXPECT_EQ(paths(after.files), paths(full.files));
    EXPECT_EQ(outline(*before.tree), outlineBefore) << "the tree it started from stays as it was";
    // Compares addresses, not contents: the new tree must hold the very same node for "keep",
    // which neither list mentions.
    EXPECT_EQ(&child(*after.tree, "keep"), &child(*before.tree, "keep")) << "an unchanged folder is not read again";
}

TEST_F(ProjectItemScan, KeepsNamesThatAreNotUtf8) {
    // The bytes FF and FE never occur in UTF-8. Each becomes one U+FFFD in the text forms, while
    // url() keeps the raw bytes, without which the file could not be found again.
    const std::string name = "bad\xff\xfe.md";
    std::ofstream(root / name) << "x";

    const auto [tree, files] = scan(root);

    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->url(), root / name);
    EXPECT_EQ(files[0]->relativePath(), u"bad\ufffd\ufffd.md");
    EXPECT_EQ(files[0]->nameKey(), u"bad\ufffd\ufffd.md");
    EXPECT_TRUE(fs::exists(files[0]->url()));
}

TEST(ProjectItem, ConstructsStandardUrlsAndKeys) {
    // The dots, "drafts/.." and the final slash are resolved by text alone; no such folder has to
    // exist. The relative path is given with separate accents and comes back unchanged, while the
    // key is composed and in lower case.
    const ProjectItem item("/notes/./drafts/../Ideas/Été.MD/", u"Ideas/E\u0301te\u0301.MD", false, true);
    EXPECT_EQ(item.url(), fs::path("/notes/Ideas/Été.MD"));
    EXPECT_TRUE(item.canEdit);
    EXPECT_EQ(item.key(), u"ideas/\u00e9t\u00e9.md");
    EXPECT_EQ(item.nameKey(), QuickSearch::normalized(u"Été.md"));
    EXPECT_EQ(item.relativePath(), u"Ideas/E\u0301te\u0301.MD");
    EXPECT_EQ(item.urlBytes(), "/notes/Ideas/Été.MD");
    EXPECT_EQ(item.urlBytes().data()[item.urlBytes().size()], '\0') << "a C string for the system's calls";
    // The name's key comes from the location, whatever the path given says.
    const ProjectItem abbreviated("/home/me/notes/Plan.md", u"~/notes/Draft.md", false, true);
    EXPECT_EQ(abbreviated.key(), u"~/notes/draft.md");
    EXPECT_EQ(abbreviated.nameKey(), u"plan.md");

    EXPECT_TRUE(ProjectItem("relative.md", u"relative.md", false, true).url().is_absolute());
    EXPECT_FALSE(ProjectItem("/a/folder.md", u"folder.md", true, true).canEdit);
    EXPECT_FALSE(ProjectItem("/a/fifo.md", u"fifo.md", false, false).canEdit);
    // A name that is only ".md" has no extension, and neither has "md" without a dot, so neither
    // can be edited.
    EXPECT_FALSE(ProjectItem("/a/.md", u".md", false, true).canEdit);
    EXPECT_FALSE(ProjectItem("/a/md", u"md", false, true).canEdit);
    EXPECT_EQ(ProjectItem::extensions(), (std::set<Text>{u"md", u"markdown", u"mdown", u"mkdn", u"mkd", u"txt"}));
}

TEST(ProjectItem, RanksANameMatchAboveAPathMatch) {
    const ProjectItem item("/r/docs/readme.md", u"docs/readme.md", false, true);
    EXPECT_EQ(item.score(u"read"), 1000 + 100);
    // "docs" does not match the name "readme.md", so the path key is tried. It matches there at
    // the start, which gives 1000 without the 100 added for a name.
    EXPECT_EQ(item.score(u"docs"), 1000);  // on the path only
    EXPECT_EQ(item.score(u"docs/read"), 1000);
    EXPECT_EQ(item.score(u"zz"), std::nullopt);
}

// An item turns most queries away by the units its keys hold; that must never drop a real match.
TEST(ProjectItem, ScoresExactlyAsTheNameAndPathKeysDo) {
    const std::vector<Text> paths{u"docs/readme.md", u"Notes/2024 Plan.md", u"ü/Ünïcode tëxt.md", u"a b/c-d_e.txt"};
    const std::vector<Text> queries{u"re", u"rdm", u"docs/read", u"plan md", u"2024", u"ünï",  u"c-d", u"b c",
                                    u"zz", u"x y", u" ",         u"",        u"/",    u"tëxt", u"é",   u"e_"};
    for (const Text& path : paths) {
        const ProjectItem item(std::filesystem::path("/root") / std::string(path.begin(), path.end()), path, false,
                               true);
        for (const Text& raw : queries) {
            // Scoring compares exactly, so the query needs the same normal form as the keys before
            // it reaches either side.
            const Text query = QuickSearch::normalized(raw);
            const auto byName = QuickSearch::score(query, item.nameKey());
            // The path counts only if the name does not match at all, even where it would score
            // higher. An empty query scores 0 on the name and so gives 100, not "no match".
            const auto expected =
                byName ? std::optional<int64_t>(*byName + 100) : QuickSearch::score(query, item.key());
            EXPECT_EQ(item.score(query), expected) << std::string(path.begin(), path.end());
        }
    }
}

TEST(ProjectItem, ScoresAListAsItsItemsDo) {
    std::vector<ProjectItem::Ptr> items;
    // The folders repeat every 97 items, and the check below takes every seventh. As 7 and 97
    // share no factor, the samples still reach each of the folders.
    for (int i = 0; i < 40000; ++i) {
        const std::string path = "notes/" + std::to_string(i % 97) + "/read" + std::to_string(i) + ".md";
        items.push_back(std::make_shared<ProjectItem>("/root/" + path, Text(path.begin(), path.end()), false, true));
    }
    for (const Text query : {u"read1", u"zz", u"97 md", u""}) {
        const std::vector<std::optional<int64_t>> scores = ProjectItem::scores(items, query);
        ASSERT_EQ(scores.size(), items.size());
        for (size_t i = 0; i < items.size(); i += 7) EXPECT_EQ(scores[i], items[i]->score(query)) << i;
    }
    EXPECT_TRUE(ProjectItem::scores({}, u"a").empty());
}
