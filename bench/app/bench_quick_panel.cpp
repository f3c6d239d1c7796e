// The quick panel's speed, each figure beside its budget: opening the palette to its first painted frame, a
// keystroke in the palette, Go to Heading in a 10 MB document, Quick Open over the 100,000 files of
// bench/make_tree.py (against `fzf --filter`), and Find in Folder over the 203 MB of notes of bench/make_notes.py
// (against ripgrep), as notes and joined into files of 16 MB. Paints go to the offscreen platform's backing store,
// as they would to a window's.
//
//   QUILLORY_BENCH_TREE=DIR QUILLORY_BENCH_NOTES=DIR build/default/bench/app/bench_quick_panel
//   (either folder is generated in a temporary folder when not given)
//
// With --screens DIR it measures nothing and saves pictures of the panels it measures instead (the palette, the
// shortcuts with the keyboard map in light and dark, Quick Open in the tree, Find in Folder in the notes); run it
// under Xvfb with QT_QPA_PLATFORM=xcb to have them drawn by the X server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "../core/BenchSupport.h"
#include "document/MarkdownDocument.h"
#include "document/MarkdownDocumentController.h"
#include "quickpanel/FolderTextSearch.h"
#include "quickpanel/PanelViews.h"
#include "quickpanel/QuickPanel.h"
#include "quickpanel/SearchField.h"
#include "shell/Application.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "window/TabGroupWindow.h"

namespace {

// Counted in UTF-8 bytes by largeMarkdown, not in QString units: 10,485,760 bytes, passed by less
// than one block of text.
constexpr qsizetype largeDocument = 10 * 1024 * 1024;

// One row of the closing table. The budget fields are fixed in figures(), the samples gather while
// the benchmarks run, and main reduces them to a median or, for UI blocks, a maximum.
struct Figure {
    double budget;      // milliseconds; 0: none, or compared with its peer
    // It must equal a key of figures(), since main looks the peer's samples up by this name.
    const char* peer;   // the peer's figure compared with ours, if any
    // With 0 the ratio is printed for information and the verdict comes from `budget` alone.
    double peerFactor;  // ours must stay within this many times the peer's
    std::vector<double> samples;
};

// Names tie the benchmarks to this table. A name missing here would be added by operator[] with no
// budget and no peer, and main would leave its row out unless it holds "(wall)". The map sorts by
// name, so the rows print in that order and not in the order written here.
std::map<std::string, Figure>& figures() {
    static std::map<std::string, Figure> all{
        {"open palette", {30, nullptr, 0, {}}},
        {"open shortcuts", {30, nullptr, 0, {}}},
        {"palette keystroke", {4, nullptr, 0, {}}},
        {"headings first", {60, nullptr, 0, {}}},
        {"headings keystroke", {10, nullptr, 0, {}}},
        {"quick open keystroke", {30, "fzf --filter", 0, {}}},
        {"quick open UI block", {4, nullptr, 0, {}}},
        {"quick open UI block (wall)", {0, nullptr, 0, {}}},
        {"fzf --filter", {0, nullptr, 0, {}}},
        {"folder common 200", {0, "rg | head -200", 3, {}}},
        {"folder rare full", {0, "rg full", 2, {}}},
        // No budget: each large file that may match is decoded whole before it is searched, which ripgrep never does.
        {"folder rare 16 MB files", {0, "rg 16 MB files", 0, {}}},
        {"folder UI block", {4, nullptr, 0, {}}},
        {"folder UI block (wall)", {0, nullptr, 0, {}}},
        {"rg | head -200", {0, nullptr, 0, {}}},
        {"rg full", {0, nullptr, 0, {}}},
        {"rg 16 MB files", {0, nullptr, 0, {}}},
    };
    return all;
}

// Reports one iteration twice: to the library, whose manual time is in seconds (12 ms becomes
// 0.012), and to our table in milliseconds. Benchmarks registered under one name add to the same
// samples.
void record(benchmark::State& state, const char* name, double milliseconds) {
    state.SetIterationTime(milliseconds / 1000);
    figures()[name].samples.push_back(milliseconds);
}

// Read in nanoseconds because elapsed() counts whole milliseconds, too coarse beside a budget of 4
// ms.
double millisecondsOf(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// A folder the panel reads as the workspace gives it: its editable files, scanned once.
class BenchFolder final : public PanelFolder {
public:
    // The scan runs to its end here, as its stop callback always answers false. files() can
    // therefore hand out one finished, shared list, and no timed search includes the walk through
    // the folder.
    explicit BenchFolder(const std::filesystem::path& root) : root_(root) {
        auto scan = EditorCore::ProjectItem::scan(root, {}, [] { return false; });
        files_ = std::make_shared<const std::vector<EditorCore::ProjectItem::Ptr>>(std::move(scan.files));
    }
    QUrl root() const override { return QUrl::fromLocalFile(QString::fromStdString(root_.native())); }
    ProjectFiles files() const override { return files_; }
    bool isScanning() const override { return false; }
    QList<QUrl> recent() const override { return {}; }
    // The added '/' keeps a sibling out: with the root /tmp/notes, /tmp/notes/a.md is inside and
    // /tmp/notes2/a.md is not. The root itself does not count as contained.
    bool contains(const QUrl& url) const override {
        return url.toLocalFile().startsWith(QString::fromStdString(root_.native()) + '/');
    }

private:
    std::filesystem::path root_;
    ProjectFiles files_;
};

std::filesystem::path notesFolder() {
    if (const char* given = std::getenv("QUILLORY_BENCH_NOTES")) return given;
    // Static, so that the generated notes outlive this call; the folder is removed when the
    // process ends normally.
    static QTemporaryDir scratch;
    // std::system goes through a shell, so the quotes keep a path with spaces in one argument.
    const std::string command =
        "python3 '" QUILLORY_SOURCE_DIR "/bench/make_notes.py' '" + scratch.filePath("notes").toStdString() + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "could not generate the notes\n");
        std::exit(1);
    }
    return scratch.filePath("notes").toStdString();
}

// The same notes joined into files of 16 MB each, in a scratch folder: a search then reads large files only.
std::filesystem::path largeNotesFolder(const PanelFolder& notes) {
    // Static for the same reason as in notesFolder: the searches read these files long after the
    // return.
    static QTemporaryDir scratch;
    constexpr size_t fileSize = 16 * 1024 * 1024;
    std::ofstream joined;
    int count = 0;
    for (const auto& note : *notes.files()) {
        // The size is checked before a note is added, so notes are not split: a file is closed
        // once it has reached 16 MB and may exceed that by part of its last note. Assigning the
        // next stream closes the one before.
        if (!joined.is_open() || size_t(joined.tellp()) >= fileSize)
            joined = std::ofstream(
                scratch.filePath(QStringLiteral("joined-%1.md").arg(++count, 2, 10, QChar('0'))).toStdString());
        // The newline keeps the last line of one note from running into the first line of the
        // next, which would change the lines a search finds.
        std::ifstream part(note->url);
        joined << part.rdbuf() << '\n';
    }
    // `joined` is closed, and so flushed, on leaving this function, before main scans the folder.
    return scratch.path().toStdString();
}

// Everything the benchmarks share, built once in main and reached through `shared`. The folders
// are owned here; the editors are plain pointers to windows that their documents own, so they are
// valid until closeAll().
struct Bench {
    Application application;
    std::unique_ptr<BenchFolder> tree;
    std::unique_ptr<BenchFolder> notes;
    std::unique_ptr<BenchFolder> largeNotes;
    EditorWindow* small = nullptr;
    EditorWindow* large = nullptr;
    EditorWindow* inTree = nullptr;
    EditorWindow* inNotes = nullptr;
    // The string holds the path of the file with that list, not the list itself; main writes the
    // file and Peer passes the path on as the input of fzf.
    std::string treeList;  // the tree's relative paths, one a line, for fzf
};

// Points at a local of main. It must be set before a benchmark or the folder callback runs, and is
// not to be used after main returns.
Bench* shared = nullptr;

// Makes a document with a window of its own and shows it. The document takes ownership of the
// window, so the pointer is fetched back from it. The events are processed before returning, to
// keep the work of the first showing out of later timings.
EditorWindow* editorWith(const QString& text) {
    MarkdownDocument* document = MarkdownDocumentController::shared().makeUntitledDocument();
    document->addWindowController(std::make_unique<EditorWindow>(text));
    EditorWindow* editor = document->windowController();
    editor->setMode(Mode::source, false);  // the preview is measured elsewhere
    editor->present();
    QApplication::setActiveWindow(editor->window()->tabGroup());
    QApplication::processEvents();
    return editor;
}

// Ten megabytes of notes as the core's Markdown benchmark makes them, with a heading every few paragraphs:
// headings, paragraphs, lists and tasks, quotes and fenced code whose comments start with '#'.
QString largeMarkdown() {
    // A fixed seed, and a plain remainder instead of a library distribution, give the same text on
    // every run of one build, so that figures can be compared.
    std::mt19937 random(42);
    const QStringList words{"the",   "editor", "Markdown", "line",   "text", "with", "list", "of",
                            "notes", "and",    "a",        "source", "view", "café", "über", "文字"};
    const auto sentence = [&](int count) {
        QStringList chosen;
        for (int i = 0; i < count; ++i) chosen.append(words.at(qsizetype(random() % words.size())));
        return chosen.join(' ');
    };
    QString out;
    // One allocation is enough: a text has no more UTF-16 units than UTF-8 bytes, and the last
    // block, which may pass the limit, is far shorter than 4096.
    out.reserve(largeDocument + 4096);
    qsizetype bytes = 0;
    int section = 0;
    while (bytes < largeDocument) {
        QString block = QString(qsizetype(1 + random() % 3), '#') + " Section " + QString::number(++section) + " " +
                        sentence(3) + "\n\n";
        // Three lines of 12 to 41 words with no blank line between them, so they form one
        // paragraph.
        for (int p = 0; p < 3; ++p) block += sentence(12 + int(random() % 30)) + ".\n";
        block += "\n";
        for (int i = 0; i < 4; ++i) block += QString(i % 2 ? "- [ ] " : "- ") + sentence(6) + "\n";
        block += "\n> " + sentence(10) + "\n\n";
        if (section % 3 == 0)
            block += "```sh\n# install the " + sentence(2) + "\nmake all\n# run it\n./run --fast\n```\n\n";
        block += "1. " + sentence(5) + "\n2. " + sentence(5) + "\n\n";
        // Measured in UTF-8 because the words are not all ASCII: "文字" is 2 units in a QString but
        // 6 bytes in a file.
        bytes += block.toUtf8().size();
        out += block;
    }
    return out;
}

// Gives null unless the editor's palette is a QuickPanel. The callers use the result unchecked, so
// they call this after showPanel, with QuickPanel::install done in main.
QuickPanel* panelOf(EditorWindow* editor) { return qobject_cast<QuickPanel*>(editor->palette()); }

// repaint() paints before it returns, where update() would leave the painting to a later turn of
// the event loop and outside the measured time.
void paint(EditorWindow* editor) { editor->window()->tabGroup()->repaint(); }

// main runs no event loop of its own, so objects given to deleteLater are deleted here by hand.
// Otherwise they could pile up from one opening to the next.
void close(EditorWindow* editor) {
    editor->dismissPanel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Times one opening, from showPanel to the end of the paint. The panel is closed after the figure
// is recorded, so each iteration opens it anew and the closing costs nothing in the result.
void OpenPalette(benchmark::State& state, QuickMode mode, const char* name) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        shared->small->showPanel(mode);
        paint(shared->small);
        record(state, name, millisecondsOf(timer));
        close(shared->small);
    }
}

// Types into an open panel, one query after another, and paints what it shows.
void Keystrokes(benchmark::State& state, EditorWindow* editor, QuickMode mode, const QStringList& queries,
                const char* name) {
    editor->showPanel(mode);
    // The panel's first frame is painted before the loop, so that the first keystroke does not pay
    // for the opening.
    paint(editor);
    SearchField* field = panelOf(editor)->views().input;
    qsizetype next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Replaces the whole query and goes round the list: 200 iterations over 9 queries are 22
        // rounds and 2 more. Nothing waits for a search here, so modes that answer from the
        // background belong in Background.
        field->setText(queries.at(next++ % queries.size()));
        paint(editor);
        record(state, name, millisecondsOf(timer));
    }
    close(editor);
}

// Opens the panel anew on the large document in every iteration, whereas "headings keystroke"
// types into a panel that stays open.
void HeadingsFirst(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        shared->large->showPanel(QuickMode::headings);
        paint(shared->large);
        record(state, "headings first", millisecondsOf(timer));
        close(shared->large);
    }
}

// The application, timing every event it delivers: the longest delivery while a search runs is the longest time
// the UI thread was held (a keystroke, the start of a search, the arrival of its rows, a paint).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        // An event sent while another is being handled is already part of the outer delivery's
        // time, so only the outermost one is timed. `depth_` is 0 between deliveries and must go
        // down again on both paths.
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        // The processor time is judged against the budget; the wall time is kept beside it for the
        // "(wall)" rows.
        const double cpuStart = threadCpuMilliseconds();
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        longest = std::max(longest, threadCpuMilliseconds() - cpuStart);
        longestWall = std::max(longestWall, millisecondsOf(timer));
        --depth_;
        return handled;
    }

    // The UI thread's own time: on a busy machine the wall time of a delivery also holds the turns other
    // processes took.
    static double threadCpuMilliseconds() {
        // This clock counts the calling thread alone, so both readings of a span must be taken on
        // the same thread.
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    // The maxima since they were last assigned. Background overwrites both at every keystroke, so
    // they belong to one search at a time.
    double longest = 0;
    double longestWall = 0;

private:
    int depth_ = 0;
};

// Types into a panel whose answer comes from the background and waits, as a window waits, for the rows to show.
void Background(benchmark::State& state, EditorWindow* editor, QuickMode mode, const QStringList& queries,
                const char* name, const char* block) {
    // The cast holds because main creates a TimedApplication as the process's application object.
    auto* application = static_cast<TimedApplication*>(QCoreApplication::instance());
    editor->showPanel(mode);
    QuickPanel* panel = panelOf(editor);
    // Warm: the panel's first frame is the opening's, and the first rows of a script load its fallback font once
    // per process.
    for (const QString& query : queries) {
        panel->views().input->setText(query);
        while (panel->isSearching()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    qsizetype next = 0;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        QElapsedTimer keystroke;
        keystroke.start();
        const double keystrokeCpu = TimedApplication::threadCpuMilliseconds();
        panel->views().input->setText(queries.at(next++ % queries.size()));
        // Assigned, not compared, which drops the maxima of the search before. setText is called
        // directly and not through notify, so its time is entered by hand; the deliveries that
        // follow can then raise it.
        application->longest = TimedApplication::threadCpuMilliseconds() - keystrokeCpu;
        application->longestWall = millisecondsOf(keystroke);
        while (panel->isSearching()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The rows are painted as the window paints them: its dirty region, at the next turn of the loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Without a name only the UI blocks are kept for the table, but the library still needs a
        // time for every iteration measured by hand.
        if (name) {
            record(state, name, millisecondsOf(total));
        } else {
            state.SetIterationTime(millisecondsOf(total) / 1000);
        }
        // One sample per search: its longest single hold of the UI thread, not the sum of them.
        // The key with " (wall)" must exist in figures() under exactly that spelling.
        figures()[block].samples.push_back(application->longest);
        figures()[std::string(block) + " (wall)"].samples.push_back(application->longestWall);
    }
    close(editor);
}

// Calls the search directly on this thread, without panel or paint, so the figure is the search
// alone. The request is built once outside the loop, and the counter shows the rows of the last
// iteration.
void FolderSearch(benchmark::State& state, const PanelFolder* folder, const char* word, const char* name) {
    const FolderTextSearch::Request request{word, folder->files(), {}, 0};
    size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        rows = size_t(FolderTextSearch::search(request, [] { return false; }).size());
        record(state, name, millisecondsOf(timer));
    }
    state.counters["rows"] = double(rows);
}

// timeProcess gives seconds, hence the factor of 1000 for record, which takes milliseconds.
void Peer(benchmark::State& state, std::vector<std::string> command, std::string input, const char* name) {
    for (auto _ : state) record(state, name, bench::timeProcess(command, input) * 1000);
}

// Shows `mode` over `editor` with `query` typed, waits for its rows and saves the window as DIR/name.png.
void shoot(const QString& directory, const char* name, EditorWindow* editor, QuickMode mode, const QString& query) {
    editor->present();
    QApplication::setActiveWindow(editor->window()->tabGroup());
    editor->showPanel(mode);
    QuickPanel* panel = panelOf(editor);
    panel->views().input->setText(query);
    while (panel->isSearching()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Keeps handling events for 300 ms after the rows have come, so that late paints are in the
    // picture.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QWidget* window = editor->window()->tabGroup();
    // Under X11 the screen is grabbed at the window's place, which shows what the server drew;
    // elsewhere the widget renders itself. x() and y() of a window include its frame, so the size
    // is taken from frameGeometry too.
    const QPixmap picture =
        QGuiApplication::platformName() == QLatin1String("xcb")
            ? window->screen()->grabWindow(0, window->x(), window->y(), window->frameGeometry().width(),
                                           window->frameGeometry().height())
            : window->grab();
    // The directory has to exist already, as save() creates none.
    picture.save(directory + '/' + name + ".png");
    close(editor);
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xec));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x22));
    dark.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x30));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xec));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xec));
    dark.setColor(QPalette::Highlight, QColor(0x47, 0x31, 0x25));
    dark.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    return dark;
}

// The editor decides the folder: Quick Open is shown over `inTree` and Find in Folder over
// `inNotes`. The light palette is put back after the one dark picture, so the last two are light
// again.
void screens(const QString& directory) {
    shoot(directory, "palette", shared->small, QuickMode::commands, {});
    shoot(directory, "shortcuts-light", shared->small, QuickMode::shortcuts, {});
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    shoot(directory, "shortcuts-dark", shared->small, QuickMode::shortcuts, QStringLiteral("shift"));
    QApplication::setPalette(light);
    shoot(directory, "quick-open", shared->inTree, QuickMode::files, QStringLiteral("readme"));
    shoot(directory, "find-in-folder", shared->inNotes, QuickMode::contents, QStringLiteral("xylograph"));
}

// Takes a copy because nth_element reorders its input. For an even count it gives the upper of the
// two middle values: 3 for 1, 2, 3, 4. No samples give 0.
double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + ptrdiff_t(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

double maximum(const std::vector<double>& samples) {
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when the application object is built, so this must come before
    // it. An empty variable counts as unset.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // An empty configuration folder keeps the user's own settings from shaping the figures and
    // from being changed. It too must be in place before the application starts.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    TimedApplication qt(argc, argv);
    // Qt and the benchmark library each take their own options out of argv; --screens is left for
    // the check further down.
    benchmark::Initialize(&argc, argv);

    Bench made;
    shared = &made;
    made.application.makeMenu();
    made.application.setDocumentController(&MarkdownDocumentController::shared());
    QuickPanel::install(made.application);
    const std::filesystem::path tree = bench::benchTree();
    const std::filesystem::path notes = notesFolder();
    made.tree = std::make_unique<BenchFolder>(tree);
    made.notes = std::make_unique<BenchFolder>(notes);
    // Needs the list of notes, so it follows their scan.
    const std::filesystem::path largeNotes = largeNotesFolder(*made.notes);
    made.largeNotes = std::make_unique<BenchFolder>(largeNotes);
    // Placed beside the tree and not in it, so that a later scan of a kept tree does not meet it.
    made.treeList = (tree.parent_path() / "panel-paths.txt").string();
    {
        std::ofstream list(made.treeList);
        // Relative paths, so that fzf matches docs/a.md and not the folders above the tree. The
        // closing brace flushes the file before fzf reads it.
        for (const auto& file : *made.tree->files()) list << file->url.lexically_relative(tree).string() << '\n';
    }
    made.small = editorWith("# Notes\n\nA line to duplicate.\n");
    made.large = editorWith(largeMarkdown());
    made.inTree = editorWith("in the tree");
    made.inNotes = editorWith("in the notes");
    // Editors are told apart by address; the small and the large one get no folder. The callback
    // reads `shared`, so it is cleared again before `made` goes away.
    QuickPanel::setFolders([](const EditorWindow& editor) -> PanelFolder* {
        if (&editor == shared->inTree) return shared->tree.get();
        if (&editor == shared->inNotes) return shared->notes.get();
        return nullptr;
    });
    std::printf("%zu files in the tree, %zu notes\n", made.tree->files()->size(), made.notes->files()->size());
    // Without a folder after it, --screens is passed over and the benchmarks run as usual.
    if (const qsizetype at = QCoreApplication::arguments().indexOf("--screens");
        at >= 0 && at + 1 < QCoreApplication::arguments().size()) {
        screens(QCoreApplication::arguments().at(at + 1));
        QuickPanel::setFolders({});
        MarkdownDocumentController::shared().closeAll();
        return 0;
    }

    const auto manual = [](benchmark::internal::Benchmark* registered, int iterations) {
        // With manual time the library counts what record() reports and not the closing of panels.
        // A fixed count also spares the trial runs by which it would look for one, and those would
        // add samples to figures().
        registered->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
    };
    manual(benchmark::RegisterBenchmark("open palette", OpenPalette, QuickMode::commands, "open palette"), 30);
    manual(benchmark::RegisterBenchmark("open shortcuts", OpenPalette, QuickMode::shortcuts, "open shortcuts"), 30);
    manual(benchmark::RegisterBenchmark("palette keystroke", Keystrokes, made.small, QuickMode::commands,
                                        QStringList{"d", "du", "dup", "dupl", "t", "to", "tog", "ctrl+shift+p", "⌘b"},
                                        "palette keystroke"),
           200);
    manual(benchmark::RegisterBenchmark("headings first", HeadingsFirst), 10);
    manual(benchmark::RegisterBenchmark("headings keystroke", Keystrokes, made.large, QuickMode::headings,
                                        QStringList{"s", "se", "sec", "sect", "section 1", "notes", "über"},
                                        "headings keystroke"),
           50);
    // Ours and fzf get the same queries, so the medians compare like with like: 70 iterations are
    // 10 rounds of the 7 queries, and fzf runs 10 times for each, 70 samples under one name.
    const QStringList fileQueries{"re", "rea", "read", "readme", "mtngnt", "docs/read", "zqxjv"};
    manual(benchmark::RegisterBenchmark("quick open keystroke", Background, made.inTree, QuickMode::files, fileQueries,
                                        "quick open keystroke", "quick open UI block"),
           70);
    for (const QString& query : fileQueries)
        manual(benchmark::RegisterBenchmark("fzf --filter", Peer,
                                            std::vector<std::string>{"fzf", "--filter", query.toStdString()},
                                            made.treeList, "fzf --filter"),
               10);
    manual(benchmark::RegisterBenchmark("folder common 200", FolderSearch, made.notes.get(), "meeting",
                                        "folder common 200"),
           20);
    // The pipe needs a shell. Once head has its 200 lines it closes the pipe, and rg stops at a
    // later write instead of searching all the notes.
    manual(benchmark::RegisterBenchmark(
               "rg | head -200", Peer,
               std::vector<std::string>{"sh", "-c", "rg -i -F -n meeting '" + notes.string() + "' | head -200"},
               std::string("/dev/null"), "rg | head -200"),
           20);
    manual(benchmark::RegisterBenchmark("folder rare full", FolderSearch, made.notes.get(), "xylograph",
                                        "folder rare full"),
           10);
    manual(benchmark::RegisterBenchmark("rg full", Peer,
                                        std::vector<std::string>{"rg", "-i", "-F", "xylograph", notes.string()},
                                        std::string("/dev/null"), "rg full"),
           10);
    manual(benchmark::RegisterBenchmark("folder rare 16 MB files", FolderSearch, made.largeNotes.get(), "xylograph",
                                        "folder rare 16 MB files"),
           10);
    manual(benchmark::RegisterBenchmark("rg 16 MB files", Peer,
                                        std::vector<std::string>{"rg", "-i", "-F", "xylograph", largeNotes.string()},
                                        std::string("/dev/null"), "rg 16 MB files"),
           10);
    // No name is passed, since the search itself is timed by the "folder" rows above; this one is
    // here for the UI thread's blocks.
    manual(benchmark::RegisterBenchmark("folder UI block", Background, made.inNotes, QuickMode::contents,
                                        QStringList{"meeting", "xylograph"}, nullptr, "folder UI block"),
           10);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\nload average %.2f on %u CPUs; medians of wall times; blocks are the longest UI thread time one "
        "event took (its wall time beside it)\n",
        [] {
            double load = 0;
            // The first number is the load over the last minute; it stays 0 when the file cannot
            // be read.
            if (FILE* file = std::fopen("/proc/loadavg", "r")) {
                if (std::fscanf(file, "%lf", &load) != 1) load = 0;
                std::fclose(file);
            }
            return load;
        }(),
        std::thread::hardware_concurrency());
    std::printf("%-22s %12s %12s %18s\n", "quick panel", "ours ms", "budget ms", "peer");
    for (const auto& [name, figure] : figures()) {
        const bool wall = name.find("(wall)") != std::string::npos;
        // Leaves out what did not run, such as cases excluded by a benchmark filter, and the
        // peers' own rows: "rg full" appears in the peer column of "folder rare full" instead.
        if (figure.samples.empty() || (figure.budget == 0 && !figure.peer && !wall)) continue;
        const bool isBlock = name.find("block") != std::string::npos;
        // A block is judged by its worst case, as one long hold is what a person notices; a median
        // would hide it. The "(wall)" rows contain "block" too and also take the maximum.
        const double ours = isBlock ? maximum(figure.samples) : median(figure.samples);
        std::string verdict = figure.budget > 0 ? (ours <= figure.budget ? "ok" : "OVER BUDGET") : "";
        char peer[96] = "";
        if (figure.peer) {
            const double theirs = median(figures()[figure.peer].samples);
            if (figure.peerFactor > 0) {
                // With ours at 30 ms, the peer at 12 ms and a factor of 3, the limit is 36 ms: ok,
                // at a ratio of 2.50.
                const bool within = ours <= figure.peerFactor * theirs;
                std::snprintf(peer, sizeof peer, "%s %.1f ms, ours/peer %.2f (≤ %.0f×)", figure.peer, theirs,
                              theirs > 0 ? ours / theirs : 0, figure.peerFactor);
                verdict = within ? "ok" : "OVER BUDGET";
            } else if (ours <= theirs) {
                // The larger figure is divided by the smaller, so the number reads as "times
                // faster" or, below, "times slower": 20 ms against 60 ms prints peer/ours 3.0×.
                // The verdict from the budget stays as it is.
                std::snprintf(peer, sizeof peer, "%s %.1f ms, peer/ours %.1f×", figure.peer, theirs,
                              ours > 0 ? theirs / ours : 0);
            } else {
                std::snprintf(peer, sizeof peer, "%s %.1f ms, ours/peer %.1f×", figure.peer, theirs,
                              theirs > 0 ? ours / theirs : 0);
            }
        }
        std::printf("%-22s %12.2f %12s %s  %s\n", name.c_str(), ours,
                    figure.budget > 0 ? QByteArray::number(figure.budget).constData() : "-", peer, verdict.c_str());
    }
    // The callback goes first, then the windows, while the folders in `made` still exist.
    QuickPanel::setFolders({});
    MarkdownDocumentController::shared().closeAll();
    // A figure over budget shows in the table alone; the exit status stays 0.
    return 0;
}
