// The extra commands of the editor window: availability, dispatch, and the file, navigation, line, insertion,
// conversion, selection and view actions.
#include <EditorCore/Conversion.h>
#include <EditorCore/DocumentStatistics.h>
#include <EditorCore/Markdown.h>
#include <EditorCore/SelectionCommands.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

#include "shell/Alerts.h"
#include "shell/Document.h"
#include "shell/DocumentController.h"
#include "platform/FileManager.h"
#include "shell/Localization.h"
#include "source/SourceView.h"
#include "window/DocumentWindow.h"
#include "window/EditorWindow.h"
#include "window/TabGroupWindow.h"

using EditorCore::Text;
using EditorCore::TextEdit;
using EditorCore::TextRange;
using EditorCore::TextView;
namespace Selection = EditorCore::SelectionCommands;

namespace {
// The view borrows the string's buffer and copies nothing, so the QString must outlive it and stay
// unmodified. That is why callers keep the text in a local `const QString string` and never pass a
// temporary whose view they use later.
TextView viewOf(const QString& string) {
    return {reinterpret_cast<const char16_t*>(string.utf16()), static_cast<size_t>(string.size())};
}

// Unlike viewOf(), this makes a copy that owns its units, so it can be taken from a temporary
// string.
Text toText(const QString& string) { return string.toStdU16String(); }

// The start of every unchecked task line, in order.
std::vector<qint64> uncheckedTasks(const QString& string) {
    // A match begins at the line start, indentation included, so "  - [ ] a" yields the offset of
    // its first space. "- [x]" does not match. With Unicode properties on, \d also accepts digits
    // other than 0 to 9.
    static const QRegularExpression task(QStringLiteral(R"((?m)^[ \t]*(?:[-*+]|\d+[.)])[ \t]+\[ \])"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::vector<qint64> starts;
    // Matches come in text order, which leaves the offsets ascending, as the binary searches in
    // navigate() need.
    for (auto match = task.globalMatch(string); match.hasNext();) starts.push_back(match.next().capturedStart());
    return starts;
}

// "%ld" placeholders filled in order, as the string table writes them.
QString withNumbers(QString format, std::initializer_list<qint64> numbers) {
    // The search resumes behind the digits just written: "%ld words" with 12 becomes "12 words"
    // and `from` is then 2. Numbers beyond the last placeholder are dropped; placeholders beyond
    // the last number stay as they are.
    qsizetype from = 0;
    for (const qint64 number : numbers) {
        const qsizetype at = format.indexOf(QLatin1String("%ld"), from);
        if (at < 0) break;
        const QString digits = QString::number(number);
        format.replace(at, 3, digits);
        from = at + digits.size();
    }
    return format;
}

// An empty line counts as blank, and so does one holding only its terminator, because CR and LF
// are spaces too. Lines can therefore be passed with their line ending.
bool isBlank(QStringView line) {
    return std::all_of(line.begin(), line.end(), [](QChar character) { return character.isSpace(); });
}
}  // namespace

// No value means the action can run; otherwise the text tells the user what to do first.
// performAction() does not call this, so it repeats the path and tab group checks for itself.
std::optional<QString> EditorWindow::unavailableReason(const EditorAction& action) const {
    using Kind = EditorAction::Kind;
    // No window has a folder open yet: the folder commands wait for one, and a path or a place to reveal
    // comes from the document's file alone.
    switch (action.kind()) {
        case Kind::refresh:
        case Kind::collapse:
        case Kind::detach:
            return Localization::text("Open a folder first");
        case Kind::reveal:
        case Kind::copyPath:
            if (fileURL().isEmpty()) return Localization::text("Open a file or folder first");
            return std::nullopt;
        case Kind::copyName:
            if (fileURL().isEmpty()) return Localization::text("Save the document first");
            return std::nullopt;
        case Kind::nextTab:
        case Kind::previousTab: {
            const TabGroupWindow* group = window_ ? window_->tabGroup() : nullptr;
            // With fewer than two tabs there is no other tab to move to.
            if (!group || group->count() < 2) return Localization::text("Open another tab first");
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Every case returns by itself. Commands that change the text or select in it go through helpers
// that call focusSource(), so they also work from reading mode.
void EditorWindow::performAction(const EditorAction& action) {
    using Kind = EditorAction::Kind;
    TabGroupWindow* group = window_ ? window_->tabGroup() : nullptr;
    // Empty for a document without a file; the cases below test the path, not the URL.
    const QString path = fileURL().toLocalFile();
    switch (action.kind()) {
        case Kind::line:
            changeLines(action.lineAction());
            return;
        case Kind::wrap:
            wrapSelections(action.left(), action.right());
            return;
        case Kind::insertTemplate:
            insertTemplate(action.templateIndex());
            return;
        case Kind::insert:
            insertLines(action.text());
            return;
        case Kind::convert:
            convert(action.conversion());
            return;
        case Kind::create:
            // The panel starts beside the document's own file. An empty folder, for an untitled
            // document, leaves the start to the panel.
            newInFolder(path.isEmpty() ? QString() : QFileInfo(path).absolutePath(), action.createsFolder());
            return;
        case Kind::sidebar:
        case Kind::focusTree:
            toggleSidebar();
            return;
        case Kind::refresh:
        case Kind::collapse:
        case Kind::detach:
            return;  // unavailable without a folder (unavailableReason)
        case Kind::reveal:
            if (!path.isEmpty()) FileManager::reveal(path);
            return;
        case Kind::copyPath:
        case Kind::copyName:
            // Without a file the clipboard keeps what it holds, and a beep tells that nothing was
            // copied.
            if (path.isEmpty()) {
                Alerts::beep();
                return;
            }
            QGuiApplication::clipboard()->setText(action.kind() == Kind::copyPath ? path : QFileInfo(path).fileName());
            return;
        case Kind::selectLine:
        case Kind::selectWord:
        case Kind::selectParagraph:
        case Kind::nextMatch:
        case Kind::allMatches:
        case Kind::clearCursors:
        case Kind::splitCursors:
            selectText(action.kind());
            return;
        case Kind::first:
            jump(0);
            return;
        case Kind::last:
            jump(text->textLength());
            return;
        case Kind::nextHeading:
            navigate(true, true);
            return;
        case Kind::previousHeading:
            navigate(true, false);
            return;
        case Kind::nextTask:
            navigate(false, true);
            return;
        case Kind::previousTask:
            navigate(false, false);
            return;
        case Kind::nextTab:
            if (group) group->selectNext();
            return;
        case Kind::previousTab:
            if (group) group->selectPrevious();
            return;
        case Kind::lineNumbers:
            text->setLineNumbersVisible(!text->lineNumbersVisible());
            return;
        case Kind::spelling:
            text->setSpellChecking(!text->spellChecking());
            return;
        case Kind::stats:
            showStatistics();
            return;
        case Kind::copyHTML:
            // The HTML comes by way of the preview, so source mode first changes to split; reading
            // and split stay. `false` keeps this forced change from being remembered as the user's
            // choice. The flag is set before preparePreview() asks for the render.
            if (mode_ == Mode::source) setMode(Mode::split, false);
            needsHTML = true;
            preparePreview();
            return;
        case Kind::pasteLink:
            pasteLink();
            return;
        case Kind::date:
            insertDate(QStringLiteral("yyyy-MM-dd"));
            return;
        case Kind::time:
            insertDate(QStringLiteral("HH:mm"));
            return;
        case Kind::today:
            insertDate(QStringLiteral("yyyy-MM-dd HH:mm"));
            return;
        case Kind::wordWrap:
            text->setSoftWrap(!text->softWrap());
            // Switching the wrap lays the lines out anew and moves them vertically, so the
            // selection is brought back into view.
            text->scrollToRange(text->primarySelection());
            return;
    }
}

// Without a folder open, both the sidebar toggle and "Focus Sidebar" ask for a folder to open.
void EditorWindow::toggleSidebar() {
    // A window without a document has no controller to ask, and the command then does nothing.
    if (document_) document_->controller().panel(true, this);
}

void EditorWindow::focusSource() {
    // The helpers below call this before they read the text or the selection. The order matters:
    // text still being loaded has to be in the view before offsets into it mean anything. Reading
    // mode becomes split, without being remembered, so that the source is there to take the focus.
    loadPendingText();
    if (mode_ == Mode::reading) setMode(Mode::split, false);
    window_->makeFirstResponder(text);
}

void EditorWindow::changeLines(EditorCore::LineAction action) {
    focusSource();
    text->changeLines(action);
}

void EditorWindow::wrapSelections(const QString& left, const QString& right) {
    focusSource();
    // Read after focusSource(), and used for every range: all edits are computed against this one
    // text, so their offsets refer to the state before any of them, and they are applied together.
    const QString string = text->text();
    std::vector<TextEdit> edits;
    for (const TextRange& range : text->editingRanges())
        edits.push_back(EditorCore::Editing::wrap(viewOf(string), range, toText(left), toText(right)));
    text->apply(edits);
}

void EditorWindow::insertLines(const QString& string) {
    // The first line's terminator is the document's newline; the component breaks lines at CR and LF.
    const Text newline = EditorCore::Markdown::newline(toText(text->text(0)));
    QString typed = string;
    // `string` is expected to break its lines with a bare LF. In a CRLF document "a\nb" is
    // inserted as "a\r\nb", which keeps the line endings uniform.
    typed.replace(u'\n', QString::fromStdU16String(newline));
    focusSource();
    text->insertText(typed);
}

void EditorWindow::insertDate(const QString& format) {
    // The C locale writes Western digits and fixed names whatever the user's language.
    insertLines(QLocale::c().toString(QDateTime::currentDateTime(), format));
}

// Collects the targets in ascending order, finds the neighbour of the caret's line and jumps
// there, wrapping around at both ends of the text. It beeps when there is no target at all.
void EditorWindow::navigate(bool headings, bool forward) {
    const QString string = this->string();
    std::vector<qint64> positions;
    if (headings) {
        for (const EditorCore::Heading& heading : EditorCore::Markdown::headings(viewOf(string)))
            positions.push_back(heading.offset);
    } else {
        positions = uncheckedTasks(string);
    }
    if (positions.empty()) {
        Alerts::beep();
        return;
    }
    // The search starts from the start of the caret's line, not the caret. Otherwise "previous"
    // from the middle of a heading would find that same heading.
    const qint64 here = EditorCore::Editing::lines(viewOf(string), {text->primarySelection().location, 0}).location;
    qint64 target = 0;
    if (forward) {
        // The first position strictly behind the line. With targets 0, 40 and 90 and the caret at
        // 47 on the line starting at 40, `here` is 40 and the target 90; from the line at 90 the
        // search wraps to 0.
        const auto next = std::upper_bound(positions.begin(), positions.end(), here);
        target = next == positions.end() ? positions.front() : *next;
    } else {
        // The first position not before the line, then one step back: from the line at 40 the
        // target is 0, and from the line at 0 it wraps to 90.
        const auto next = std::lower_bound(positions.begin(), positions.end(), here);
        target = next == positions.begin() ? positions.back() : *(next - 1);
    }
    jump(target);
}

// Works on the given string alone and returns the converted copy; the document and its selection
// are not involved.
QString EditorWindow::transform(const QString& string, Conversion conversion) {
    return QString::fromStdU16String(EditorCore::Conversions::transform(viewOf(string), conversion));
}

void EditorWindow::convert(Conversion conversion) {
    focusSource();
    const QString string = text->text();
    const TextRange selected = text->primarySelection();
    if (selected.length == 0) {
        // With nothing selected, the word at the caret is converted. It has to be selected before
        // editingRanges() is read below, since the conversion takes its ranges from there.
        // Selecting leaves the text unchanged, so `string` still matches.
        if (const auto word = Selection::wordAround(viewOf(string), selected.location)) text->selectRanges({*word});
    }
    text->apply(EditorCore::Conversions::convert(viewOf(string), text->editingRanges(), conversion));
}

// `string`, `view` and `selected` are taken once at the start. The cases only move selections, so
// the text stays valid throughout, but `selected` is out of date as soon as a case selects
// something.
void EditorWindow::selectText(EditorAction::Kind kind) {
    using Kind = EditorAction::Kind;
    focusSource();
    const QString string = text->text();
    const TextView view = viewOf(string);
    const TextRange selected = text->primarySelection();
    // `reveal` is separate from the ranges because what should be scrolled into view is often only
    // a part of them, such as a newly added match.
    const auto select = [this](const std::vector<TextRange>& ranges, TextRange reveal) {
        text->selectRanges(ranges);
        text->scrollToRange(reveal);
    };
    // Returns whether there was a word at the selection's start; if not, the selection is left
    // alone.
    const auto selectWord = [&] {
        const auto word = Selection::wordAround(view, selected.location);
        if (word) select({*word}, *word);
        return word.has_value();
    };
    switch (kind) {
        case Kind::selectLine:
            // Reveals the end of the selected lines, as an empty range, instead of their whole
            // extent.
            if (const auto lines = Selection::selectLine(view, selected)) select({*lines}, {lines->end(), 0});
            return;
        case Kind::selectWord: {
            // Both ends grow to the edges of the words they touch.
            const auto first = Selection::wordAround(view, selected.location);
            // The end of a range is exclusive, so the last selected unit lies at end() - 1. Asking
            // at end() could take in a following word the selection merely touches. In "foo bar
            // baz", selecting units 1 to 6 ("oo ba") looks at 1 and 5 and grows to 0 to 7, "foo
            // bar".
            const auto last = selected.length > 0 ? Selection::wordAround(view, selected.end() - 1) : first;
            // Taking the minimum here and the maximum below means the selection can only grow; an
            // end that touches no word stays where it is.
            const qint64 start = std::min(first ? first->location : selected.location, selected.location);
            const qint64 end = std::max(last ? last->end() : selected.end(), selected.end());
            select({{start, end - start}}, {start, end - start});
            return;
        }
        case Kind::selectParagraph: {
            // A paragraph is the run of non-blank lines around the selection; on a blank line, that line.
            TextRange lines = EditorCore::Editing::lines(view, selected);
            const auto blank = [&](TextRange line) {
                return isBlank(QStringView(string).mid(line.location, line.length));
            };
            // All lines of the selection are tested together, so a selection of several blank
            // lines also stays as it is.
            if (!blank(lines)) {
                for (TextRange before = lines; before.location > 0;) {
                    // The unit before a line's start belongs to the previous line, as its
                    // terminator. In "a\nb\n\nc" with the caret on "b", the lines begin as 2 to 4;
                    // unit 1 leads to "a\n", and they become 0 to 4.
                    before = EditorCore::Editing::lines(view, {before.location - 1, 0});
                    if (blank(before)) break;
                    lines = {before.location, lines.end() - before.location};
                }
                for (TextRange after = lines; after.end() < string.size();) {
                    // A line range includes its terminator, so its end is the start of the next
                    // line and each round moves on. In the example above, unit 4 is the blank
                    // line, which ends the paragraph at 4.
                    after = EditorCore::Editing::lines(view, {after.end(), 0});
                    if (blank(after)) break;
                    lines.length = after.end() - lines.location;
                }
            }
            // Reveals the original selection, so a long paragraph does not scroll the view away
            // from where the user was.
            select({lines}, selected);
            return;
        }
        case Kind::nextMatch:
            // The first use on a bare caret selects its word; each further use adds the next match
            // to the ranges and reveals it. When there is none, the selection stays.
            if (selected.length == 0) {
                selectWord();
            } else if (const auto match = Selection::nextMatch(view, text->editingRanges())) {
                select(match->ranges, match->added);
            }
            return;
        case Kind::allMatches: {
            // A bare caret is first turned into its word, which then serves as the pattern:
            // editingRanges() is read afresh below. With no word there is nothing to look for.
            if (selected.length == 0 && !selectWord()) return;
            const std::vector<TextRange> matches = Selection::allMatches(view, text->editingRanges().front());
            // The primary selection is read before select() replaces the ranges, so the view stays
            // at the occurrence the user started from.
            if (!matches.empty()) select(matches, text->primarySelection());
            return;
        }
        case Kind::clearCursors:
            // One caret remains, at the end of the primary selection.
            text->selectRanges({{selected.end(), 0}});
            return;
        case Kind::splitCursors: {
            const std::vector<TextRange> lines = Selection::splitIntoLines(view, selected);
            // Only the primary selection is split. An empty result must not reach the view as an
            // empty set of ranges.
            if (!lines.empty()) text->selectRanges(lines);
            return;
        }
        default:
            return;
    }
}

void EditorWindow::showStatistics() {
    if (!window_) return;
    const QString string = this->string();
    // Counts the whole text, whatever is selected. The numbers below fill the placeholders
    // strictly by position, so a translation has to keep the order words, characters, lines.
    const EditorCore::DocumentStatistics statistics = EditorCore::DocumentStatistics::of(viewOf(string));
    Alerts::showInformation(window_, Localization::text("Document Statistics"),
                            withNumbers(Localization::text("%ld words  ·  %ld characters  ·  %ld lines"),
                                        {statistics.words, statistics.characters, statistics.lines}));
}

void EditorWindow::pasteLink() {
    const QString copied = QGuiApplication::clipboard()->text().trimmed();
    // Strict parsing rejects malformed addresses instead of repairing them, so arbitrary clipboard
    // text does not turn into a link.
    const QUrl url(copied, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Text without a scheme, such as a plain word or a relative path, parses as a URL too; the
    // list of schemes is what turns it down. Nothing is edited then.
    const bool usable =
        !copied.isEmpty() && url.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
    if (!usable) {
        Alerts::beep();
        return;
    }
    // Fully encoded, the address cannot close the angle brackets around it.
    wrapSelections(QStringLiteral("["),
                   QStringLiteral("](<") + url.toString(QUrl::FullyEncoded) + QStringLiteral(">)"));
}

// Only sets up and shows the panel, then returns. The file or folder is created later, in the
// fileSelected handler, and nothing happens when the user cancels.
void EditorWindow::newInFolder(const QString& folder, bool directory) {
    if (!window_) return;
    auto* panel = new QFileDialog(
        window_, directory ? Localization::text("New Folder…") : Localization::text("New Markdown File…"));
    // The panel outlives this call and deletes itself once closed; the window is its parent.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setWindowModality(Qt::WindowModal);
    if (!folder.isEmpty()) panel->setDirectory(folder);
    if (directory) {
        panel->selectFile(Localization::text("New Folder"));
    } else {
        panel->setNameFilter(QStringLiteral("Markdown (*.md *.markdown)"));
        // Creating never replaces a file: an existing name is reported once, by the error below.
        panel->setOption(QFileDialog::DontConfirmOverwrite);
        // A name typed without an extension gets one: "notes" becomes "notes.md".
        panel->setDefaultSuffix(QStringLiteral("md"));
        panel->selectFile(QStringLiteral("Untitled.md"));
    }
    QPointer<EditorWindow> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self, directory](const QString& path) {
        // The handler runs some time after this method has returned, so the editor and its window
        // are checked again before use.
        if (!self || !self->window_) return;
        const QString name = QFileInfo(path).fileName();
        if (directory) {
            // mkdir() fails for a name that already exists and does not create missing parent
            // folders; both end in the error below.
            if (!QDir().mkdir(path))
                Alerts::showError(
                    self->window_, Localization::text("The folder “%1” could not be created.").arg(name),
                    Localization::text("A file or folder of that name exists, or the folder is not writable."));
            return;
        }
        QFile file(path);
        // NewOnly makes the existence check and the creation a single step: if the name is taken,
        // open() fails and the existing file keeps its content.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            Alerts::showError(self->window_, Localization::text("The file “%1” could not be created.").arg(name),
                              file.errorString());
            return;
        }
        // Closed before it is opened as a document, so the empty file is complete on disk and no
        // longer held here.
        file.close();
        self->openFile(path);
    });
    // Shows the panel without blocking; its modality holds back input to this window only.
    panel->open();
}
