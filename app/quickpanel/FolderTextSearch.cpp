#include "quickpanel/FolderTextSearch.h"

#include <EditorCore/MarkdownFile.h>
#include <EditorCore/TextLines.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "quickpanel/FileBytes.h"
#include "quickpanel/FileNameSearch.h"
#include "quickpanel/TextBoundaries.h"
#include "quickpanel/TextMatcher.h"
#include "source/QtText.h"

namespace FolderTextSearch {
namespace {

constexpr int snippetBefore = 28;
constexpr int snippetLength = 110;
constexpr unsigned maximumThreads = 8;
constexpr int backgroundNiceness = 5;
// How far the workers may run ahead of the files already merged: enough to keep them busy, few enough that the
// answers waiting in memory stay small.
constexpr size_t aheadPerThread = 32;
// A worker still reading this long after the search ended is stuck in a blocking call.
constexpr std::chrono::milliseconds stuckAfter{500};

struct Match {
    QString snippet;
    int64_t line;
};
using FileMatches = std::vector<Match>;

// Every line of `text` holding the query, first occurrence per line, up to the row limit.
void matchLines(std::u16string_view text, const TextMatcher& matcher, const std::function<bool()>& stop,
                FileMatches& matches) {
    int64_t lineStart = 0;
    int64_t lineNumber = 1;
    int64_t from = 0;
    while (qsizetype(matches.size()) < rowLimit && !stop()) {
        const std::optional<int64_t> hit = matcher.find(text, from);
        if (!hit) return;
        // Lines are counted up to the match only: most of a large file holds none.
        for (int64_t at = from; at < *hit;) {
            const int64_t terminator = EditorCore::TextLines::terminatorLength(text, at);
            if (terminator == 0) {
                ++at;
                continue;
            }
            at += terminator;
            ++lineNumber;
            lineStart = at;
        }
        const int64_t lineEnd = EditorCore::TextLines::contentsEnd(text, lineStart);
        const std::u16string_view line = text.substr(size_t(lineStart), size_t(lineEnd - lineStart));
        matches.push_back({snippet(line, *hit - lineStart), lineNumber});
        from = lineEnd;
    }
}

// The files in flight: workers take them in order and leave their answers; the merger takes the answers in order.
// Workers share this with the merger rather than borrow from it: a worker stuck in a blocking read (a file on a hung
// network share) is left behind when the search ends, and it must find everything it reads still there.
struct Work {
    Work(const Request& request, TextMatcher matcher, unsigned threads)
        : request(request), matcher(std::move(matcher)), answers(request.files->size()), running(threads) {}

    const std::vector<EditorCore::ProjectItem::Ptr>& files() const { return *request.files; }

    const Request request;
    const TextMatcher matcher;
    std::mutex mutex;
    std::condition_variable answered;
    std::condition_variable room;
    std::condition_variable ended;
    size_t next = 0;
    size_t merged = 0;
    std::atomic<bool> stop = false;
    std::vector<std::optional<FileMatches>> answers;
    unsigned running;
};

FileMatches searchFile(const EditorCore::ProjectItem& file, const Work& work) {
    const std::function<bool()> stop = [&work] { return work.stop.load(); };
    FileMatches matches;
    if (const auto opened = work.request.opened.find(file.url.native()); opened != work.request.opened.end()) {
        matchLines(QtText::view(opened->second), work.matcher, stop, matches);
        return matches;
    }
    thread_local std::string buffer;
    const FileBytes read(file.url, buffer, stop);
    const std::string_view bytes = read.bytes();
    // Most files are turned away on their bytes; only a file that may match is decoded.
    if (!read.isReadable() || !work.matcher.mayMatch(bytes)) return matches;
    const auto text = std::make_unique_for_overwrite<char16_t[]>(std::max<size_t>(bytes.size(), 1));
    try {
        const EditorCore::DecodedMarkdownFile decoded =
            EditorCore::decodeMarkdownFile(bytes, std::span<char16_t>(text.get(), bytes.size()));
        matchLines(std::u16string_view(text.get(), decoded.length), work.matcher, stop, matches);
    } catch (const EditorCore::InapplicableEncoding&) {
        matches.clear();  // not UTF-8 text: skipped
    }
    return matches;
}

// Takes files in order and leaves their matches, until none is left or the search stops.
void searchFiles(const std::shared_ptr<Work>& work, size_t ahead) {
    // Below the UI thread: a search never makes typing wait.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), backgroundNiceness);
    const size_t files = work->files().size();
    for (;;) {
        size_t index = 0;
        {
            std::unique_lock lock(work->mutex);
            work->room.wait(lock,
                            [&] { return work->stop || work->next >= files || work->next < work->merged + ahead; });
            if (work->stop || work->next >= files) break;
            index = work->next++;
        }
        FileMatches matches = work->stop ? FileMatches{} : searchFile(*work->files()[index], *work);
        std::lock_guard lock(work->mutex);
        work->answers[index] = std::move(matches);
        work->answered.notify_all();
    }
    std::lock_guard lock(work->mutex);
    --work->running;
    work->ended.notify_all();
}

// As many files at once as there are cores but one, which stays with the UI thread.
unsigned threadCount(const Request& request, size_t files) {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const unsigned wanted = request.threads > 0 ? unsigned(request.threads) : std::min(cores - 1, maximumThreads);
    return unsigned(std::min<size_t>(wanted, std::max<size_t>(files, 1)));
}

}  // namespace

QString snippet(std::u16string_view line, int64_t match) {
    int64_t start = TextBoundaries::charactersBefore(line, match, snippetBefore);
    int64_t end = TextBoundaries::charactersAfter(line, start, snippetLength);
    TextBoundaries::trimSpaces(line, start, end);
    return QtText::string(line.substr(size_t(start), size_t(end - start)));
}

QList<QuickResult> search(const Request& request, const std::function<bool()>& cancelled) {
    if (cancelled() || !request.files) return {};
    TextMatcher matcher(QtText::view(request.query));
    if (matcher.matchesNoLine()) return {};
    const size_t files = request.files->size();
    const unsigned threads = threadCount(request, files);
    const auto work = std::make_shared<Work>(request, std::move(matcher), threads);
    for (unsigned i = 0; i < threads; ++i) std::thread(searchFiles, work, aheadPerThread * threads).detach();

    QList<QuickResult> rows;
    for (size_t index = 0; index < files && rows.size() < rowLimit; ++index) {
        FileMatches matches;
        {
            std::unique_lock lock(work->mutex);
            while (!work->answers[index] && !cancelled()) work->answered.wait_for(lock, std::chrono::milliseconds(10));
            if (!work->answers[index]) break;
            matches = std::move(*work->answers[index]);
            work->answers[index].reset();
            work->merged = index + 1;
            work->room.notify_all();
        }
        const EditorCore::ProjectItem& file = *work->files()[index];
        for (const Match& match : matches) {
            if (rows.size() >= rowLimit) break;
            rows.append(QuickResult{match.snippet, QtText::string(file.relativePath),
                                    QStringLiteral("text.magnifyingglass"), QStringLiteral(":%1").arg(match.line),
                                    QuickResult::File{FileNameSearch::url(file.url), match.line}, true});
        }
    }
    {
        // Each worker ends within its current file; one that does not is stuck, and is left to end on its own.
        std::unique_lock lock(work->mutex);
        work->stop = true;
        work->room.notify_all();
        work->ended.wait_for(lock, stuckAfter, [&] { return work->running == 0; });
    }
    if (cancelled()) return {};
    return rows;
}

}  // namespace FolderTextSearch
