/*
 * Finds a query in the view's text, marks its matches and moves or replaces the selection among
 * them. The shared state is matches_, ascending UTF-16 locations, and stale_, which says that they
 * no longer fit the text or the query. A change sets stale_ and drops the work in progress;
 * count() then searches in place or through counting_, and counted() shows the result and runs
 * what waited for it. Commands go through withMatches() for that reason. The bar does not watch
 * the text itself: textEdited() has to report an edit, and refresh() starts the new search.
 */
#include "source/FindBar.h"

#include <EditorCore/TextLines.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/Alerts.h"
#include "shell/Localization.h"
#include "source/Indicators.h"
#include "source/MultiCursorView.h"
#include "source/QtText.h"
#include "source/TextSnapshot.h"

using EditorCore::TextEdit;
using EditorCore::TextRange;

namespace {

// Bounds the marks alone: the count and the commands still work on all of matches_.
constexpr int markedMatchesLimit = 20'000;
constexpr qint64 markingSliceNanoseconds = 4'000'000;  // well within a frame

QToolButton* toolButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus in the field that has it, and Tab skips the button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Ascending and without overlaps, as the binary searches below need: "aa" in "aaaa" is found at 0
// and 2, in "aaa" at 0 alone. It also runs on a worker thread, so it may touch nothing but its
// arguments.
std::vector<qint64> occurrences(const QString& text, const QString& needle, Qt::CaseSensitivity sensitivity) {
    std::vector<qint64> found;
    // An empty needle matches everywhere and the loop would advance by 0 units, without end.
    if (needle.isEmpty()) return found;
    for (qsizetype at = text.indexOf(needle, 0, sensitivity); at >= 0;
         at = text.indexOf(needle, at + needle.size(), sensitivity))
        found.push_back(at);
    return found;
}

}  // namespace

FindBar::FindBar(MultiCursorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      field_(new QLineEdit(this)),
      caseToggle_(toolButton(QStringLiteral("Aa"), Localization::text("Match Case"), this)),
      count_(new QLabel(this)),
      previousButton_(toolButton(QStringLiteral("‹"), Localization::text("Previous"), this)),
      nextButton_(toolButton(QStringLiteral("›"), Localization::text("Next"), this)),
      doneButton_(toolButton(Localization::text("Done"), Localization::text("Close the find bar"), this)),
      replaceRow_(new QWidget(this)),
      replaceField_(new QLineEdit(replaceRow_)),
      replaceButton_(new QPushButton(Localization::text("Replace"), replaceRow_)),
      replaceAllButton_(new QPushButton(Localization::text("All"), replaceRow_)) {
    // The interface's own font, not the source's monospace one, and not zoomed with it.
    QFont interfaceFont = QApplication::font();
    // A widget's font takes from its parent each property not marked as set; marking them all
    // keeps the source's font out.
    interfaceFont.setResolveMask(QFont::AllPropertiesResolved);
    setFont(interfaceFont);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    field_->setPlaceholderText(Localization::text("Find"));
    field_->setClearButtonEnabled(true);
    replaceField_->setPlaceholderText(Localization::text("Replace"));
    replaceAllButton_->setToolTip(Localization::text("Replace All"));
    caseToggle_->setCheckable(true);
    count_->setForegroundRole(QPalette::PlaceholderText);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(field_, 1);
    findRow->addWidget(count_);
    findRow->addWidget(caseToggle_);
    findRow->addWidget(previousButton_);
    findRow->addWidget(nextButton_);
    findRow->addWidget(doneButton_);
    auto* replaceLayout = new QHBoxLayout(replaceRow_);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    replaceLayout->addWidget(replaceField_, 1);
    replaceLayout->addWidget(replaceButton_);
    replaceLayout->addWidget(replaceAllButton_);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 6, 8, 6);
    rows->setSpacing(6);
    rows->addLayout(findRow);
    rows->addWidget(replaceRow_);
    replaceRow_->hide();

    // Key presses of both fields reach eventFilter() before the fields handle them.
    field_->installEventFilter(this);
    replaceField_->installEventFilter(this);
    marking_.setSingleShot(true);
    connect(&marking_, &QTimer::timeout, this, &FindBar::markSlice);
    // This signal tells of the user's edits and not of setText(), which is why setQuery() calls
    // search() itself.
    connect(field_, &QLineEdit::textEdited, this, &FindBar::search);
    connect(caseToggle_, &QToolButton::toggled, this, &FindBar::search);
    connect(previousButton_, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(nextButton_, &QToolButton::clicked, this, &FindBar::findNext);
    connect(doneButton_, &QToolButton::clicked, this, &FindBar::dismiss);
    connect(replaceButton_, &QPushButton::clicked, this, &FindBar::replaceCurrent);
    connect(replaceAllButton_, &QPushButton::clicked, this, &FindBar::replaceAll);
    // A translucent box beneath the text, so the characters of a match are drawn over it.
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicators::findMatch),
                        static_cast<long>(QsciScintillaBase::INDIC_FULLBOX));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(Indicators::findMatch),
                        QColor(0xFF, 0xD6, 0x0A));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, static_cast<unsigned long>(Indicators::findMatch), 110L);
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, static_cast<unsigned long>(Indicators::findMatch), 1L);
}

void FindBar::perform(FindAction action) {
    switch (action) {
        case FindAction::showFind:
        case FindAction::showReplace: {
            const TextRange selection = view_.primarySelection();
            const QString selected = view_.textIn(selection);
            // A selection of several lines is no query.
            const EditorCore::TextView units = QtText::view(selected);
            // An empty or multi-line selection leaves the earlier query in place.
            if (selection.length > 0 && std::none_of(units.begin(), units.end(), EditorCore::TextLines::isTerminator))
                setQuery(selected);
            reveal(action == FindAction::showReplace);
            break;
        }
        case FindAction::next:
        case FindAction::previous:
            // With nothing to look for, next and previous open the bar instead, its replace row as
            // it was.
            if (query().isEmpty()) {
                reveal(replaceShown());
            } else if (action == FindAction::next) {
                findNext();
            } else {
                findPrevious();
            }
            break;
    }
}

void FindBar::reveal(bool withReplace) {
    // Has to be read before the row and the bar are shown. The second half is true when the row is
    // hidden but wanted, or shown but not wanted, so revealing an unchanged bar emits nothing.
    const bool changed = isHidden() || replaceRow_->isHidden() == withReplace;
    replaceRow_->setVisible(withReplace);
    show();
    if (changed) Q_EMIT shownChanged();
    field_->setFocus();
    field_->selectAll();
    // Comes after show(), as refresh() does nothing for a hidden bar.
    refresh();
}

void FindBar::dismiss() {
    if (isHidden()) return;
    hide();
    matches_.clear();
    stale_ = true;
    counting_.cancel();
    afterCount_ = {};
    // With matches_ emptied, this clears the old marks and sets no new ones; it also stops a
    // marking still under way.
    markMatches();
    Q_EMIT shownChanged();
    view_.setFocus();
}

void FindBar::setQuery(const QString& query) {
    field_->setText(query);
    search();
}

QString FindBar::query() const { return field_->text(); }

// A real change of the toggle emits toggled, which starts the search; setting the state it already
// has starts none.
void FindBar::setCaseSensitive(bool caseSensitive) { caseToggle_->setChecked(caseSensitive); }

void FindBar::setReplacement(const QString& replacement) { replaceField_->setText(replacement); }

// Asks about the row's own flag, not its visibility on screen, so the answer holds while the whole
// bar is hidden.
bool FindBar::replaceShown() const { return !replaceRow_->isHidden(); }

// Starts no search. matches_ keeps the old text's offsets, which must not be used while stale_ is
// set.
void FindBar::textEdited() {
    stale_ = true;
    counting_.cancel();
    marking_.stop();  // the offsets of the matches not marked yet are the old text's
    // Next or replace waiting for the count of the old text would act on a text the user has changed since.
    afterCount_ = {};
}

void FindBar::search() {
    stale_ = true;
    // Without this, count() would return because a search is running, and the old query's result
    // would then pass for the new one's. Commands in afterCount_ stay: they hold no offsets and
    // read matches_ when they run.
    counting_.cancel();
    marking_.stop();
    refresh();
}

void FindBar::refresh() {
    if (isHidden()) return;
    count();
}

// Searches on the calling thread whatever the text's length, so a caller with a long text waits
// for it.
const std::vector<qint64>& FindBar::matches() {
    if (!stale_) return matches_;
    stale_ = false;
    const Qt::CaseSensitivity sensitivity = caseToggle_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    matches_ = occurrences(view_.textIn({0, view_.textLength()}), query(), sensitivity);
    return matches_;
}

void FindBar::count() {
    if (!stale_ || counting_.running()) return;
    const QString needle = query();
    // An empty query finds nothing and needs no worker; a text of exactly inPlaceUnits is still
    // searched in place.
    if (needle.isEmpty() || view_.textLength() <= LatestWork::inPlaceUnits) {
        matches();
        counted();
        return;
    }
    const Qt::CaseSensitivity sensitivity = caseToggle_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The snapshot, the query and the case setting are taken here on the UI thread, since the
    // worker must not touch the view or the widgets. Making the string from the snapshot is left
    // to the worker.
    auto search = [snapshot = TextSnapshot::of(view_), needle, sensitivity] {
        return occurrences(snapshot.string(), needle, sensitivity);
    };
    // Runs on the UI thread. A cancelled or superseded search does not get here, so the result
    // fits the current query and can clear stale_ without another check; counting_ is a member, so
    // its end drops the callback along with the bar.
    counting_.start(std::move(search), [this](std::vector<qint64> found) {
        matches_ = std::move(found);
        stale_ = false;
        counted();
    });
}

void FindBar::counted() {
    if (!isHidden()) {
        markMatches();
        updateCount();
    }
    // Emptied before the call: the action may edit the text or queue another command, and both
    // write to afterCount_ while the action still runs. A hidden bar skips the marks and the
    // count, but its commands run.
    if (const std::function<void()> waiting = std::exchange(afterCount_, {})) waiting();
}

void FindBar::withMatches(std::function<void()> action) {
    if (!stale_) {
        action();
        return;
    }
    // Commands given while counting run in their order once it is done.
    if (afterCount_) {
        action = [first = std::move(afterCount_), then = std::move(action)] {
            first();
            then();
        };
    }
    // Stored before count(), which runs it before returning when the text is short. If a search is
    // already running, count() returns at once and the action waits for that one.
    afterCount_ = std::move(action);
    count();
}

// Clears the whole text and starts again from the first match. The first slice is marked at once,
// the others from the timer.
void FindBar::markMatches() {
    marking_.stop();
    view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicators::findMatch));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                        view_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    marked_ = 0;
    markSlice();
}

void FindBar::markSlice() {
    QElapsedTimer clock;
    clock.start();
    // Set again in each slice: the current indicator is one setting of the view, and other code
    // such as the highlighter or the line flash may have changed it since the last slice.
    view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicators::findMatch));
    const qint64 length = query().size();
    const size_t marked = std::min<size_t>(matches_.size(), markedMatchesLimit);
    for (; marked_ < marked; ++marked_) {
        if (clock.nsecsElapsed() > markingSliceNanoseconds) {
            // A zero timeout lets waiting events run first; marked_ remembers where to go on.
            marking_.start(0);
            return;
        }
        // Matches count UTF-16 units, indicators count UTF-8 bytes. For "ab" in "éab" the match is
        // at unit 1, yet the fill starts at byte 2. Both ends are converted, because the byte
        // length of a match can differ from its unit length.
        const qint64 from = view_.offsets().position(matches_[marked_]);
        const qint64 to = view_.offsets().position(matches_[marked_] + length);
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from),
                            static_cast<long>(to - from));
    }
}

void FindBar::updateCount() {
    const TextRange selection = view_.primarySelection();
    // With matches at 3, 10 and 20, a selection at 10 as long as the query shows "2 of 3"; any
    // other selection shows "3 matches".
    const auto current = std::lower_bound(matches_.begin(), matches_.end(), selection.location);
    const bool onMatch =
        current != matches_.end() && *current == selection.location && selection.length == query().size();
    const qint64 total = static_cast<qint64>(matches_.size());
    if (query().isEmpty())
        count_->clear();
    else if (onMatch)
        count_->setText(Localization::text("%1 of %2").arg(current - matches_.begin() + 1).arg(total));
    else if (total == 0)
        count_->setText(Localization::text("No matches"));
    else if (total == 1)
        count_->setText(Localization::text("1 match"));
    else
        count_->setText(Localization::text("%1 matches").arg(total));
    replaceButton_->setEnabled(total > 0);
    replaceAllButton_->setEnabled(total > 0);
}

void FindBar::select(qint64 match) {
    const TextRange range{match, query().size()};
    view_.selectRanges({range});
    view_.scrollToRange(range);
    // After the selection has moved, since the number of the current match is read from it.
    updateCount();
}

void FindBar::findNext() {
    withMatches([this] {
        if (matches_.empty()) {
            Alerts::beep();
            return;
        }
        const TextRange selection = view_.primarySelection();
        // The first match at or after the selection's end. With two-unit matches at 3, 10 and 20,
        // a selected 10 leads to 20, a selected 20 wraps round to 3, and a bare caret at 10
        // selects the match at 10.
        const auto after = std::lower_bound(matches_.begin(), matches_.end(), selection.end());
        select(after == matches_.end() ? matches_.front() : *after);
    });
}

void FindBar::findPrevious() {
    withMatches([this] {
        if (matches_.empty()) {
            Alerts::beep();
            return;
        }
        const TextRange selection = view_.primarySelection();
        // The last match that starts before the selection: from 10 it is 3, and from 3 it wraps
        // round to 20.
        const auto before = std::lower_bound(matches_.begin(), matches_.end(), selection.location);
        select(before == matches_.begin() ? matches_.back() : *std::prev(before));
    });
}

void FindBar::replaceCurrent() {
    withMatches([this] {
        const TextRange selection = view_.primarySelection();
        // The selection must be exactly a match. Otherwise nothing is replaced and the command
        // only moves to the next match, so that the user sees it before replacing it.
        const bool onMatch = selection.length == query().size() &&
                             std::binary_search(matches_.begin(), matches_.end(), selection.location);
        if (onMatch) {
            const QString replacement = replaceField_->text();
            // The caret goes behind the inserted text, so the search does not find the query
            // inside it: replacing "a" with "aa" at 5 goes on from 7.
            view_.apply({TextEdit(selection, QtText::text(replacement),
                                  TextRange{selection.location + replacement.size(), 0})});
        }
        // Goes through withMatches() again: once the edit has been reported, the move waits for
        // the new text's matches.
        findNext();
    });
}

void FindBar::replaceAll() {
    withMatches([this] {
        if (matches_.empty()) {
            Alerts::beep();
            return;
        }
        // One replacement over the span from the first match to the end of the last: one undo step.
        const qint64 length = query().size();
        const qint64 first = matches_.front();
        // Matches of two units at 3 and 10 give a span of 10 + 2 - 3 = 9 units.
        const QString span = view_.textIn({first, matches_.back() + length - first});
        const QString replacement = replaceField_->text();
        QString replaced;
        qint64 copied = 0;
        // Copies the text between matches, then the replacement; copied counts from the start of
        // the span. For matches at 3 and 10 it copies 0 units, then the 5 from 2 on, and ends at
        // 9, the span's length, so no tail is left to add.
        for (const qint64 match : matches_) {
            replaced += QStringView(span).mid(copied, match - first - copied);
            replaced += replacement;
            copied = match - first + length;
        }
        view_.apply({TextEdit({first, span.size()}, QtText::text(replaced), TextRange{first + replaced.size(), 0})});
        refresh();
    });
}

// Returning true keeps the key from the field.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != field_ && watched != replaceField_))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The field types a character under Alt or Super that no shortcut took (it refuses Ctrl on its own); AltGr types.
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if ((modifiers & (Qt::AltModifier | Qt::MetaModifier)) && !modifiers.testFlag(Qt::GroupSwitchModifier) &&
        !key->text().isEmpty() && key->text().at(0).isPrint())
        return true;
    switch (key->key()) {
        case Qt::Key_Escape:
            dismiss();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift turns the direction round in the find field alone; in the replace field it
            // changes nothing.
            if (watched == replaceField_)
                replaceCurrent();
            else if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}
