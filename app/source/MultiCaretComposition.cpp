#include "source/MultiCaretComposition.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <algorithm>
#include <utility>

#include "source/CaretSet.h"
#include "source/Indicators.h"
#include "source/MultiCursorView.h"
#include "source/TextOffsets.h"

using EditorCore::TextRange;

namespace {

constexpr auto placesIndicator = static_cast<unsigned long>(Indicators::composingOver);

}  // namespace

MultiCaretComposition::MultiCaretComposition(MultiCursorView& view, CaretSet& carets, Forward forward)
    : view_(view), carets_(carets), forward_(std::move(forward)) {
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, placesIndicator,
                        static_cast<long>(QsciScintillaBase::INDIC_STRAIGHTBOX));
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, placesIndicator, 255L);
    view_.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, placesIndicator, 1L);
}

void MultiCaretComposition::handle(QInputMethodEvent* event) {
    event->accept();
    // A method that commits when it is reset sends once more what commit() kept: it is not typed twice.
    const std::optional<QString> kept = std::exchange(committedForMethod_, std::nullopt);
    const bool repeated = !marked_ && !event->commitString().isEmpty() && kept == event->commitString();
    const QString commitString = repeated ? QString() : event->commitString();
    const QString preedit = event->preeditString();
    if (!repeated && (commitString.isEmpty() || preedit.isEmpty())) {
        compose(event);
        return;
    }
    // The component shows an event that commits and starts composing again only as the commit: its parts go
    // one after the other, so that the new composition shows and every caret gets the committed text.
    if (!commitString.isEmpty()) {
        QInputMethodEvent committing;
        committing.setCommitString(commitString, event->replacementStart(), event->replacementLength());
        compose(&committing);
    }
    if (!preedit.isEmpty()) {
        QInputMethodEvent composing(preedit, event->attributes());
        compose(&composing);
    }
}

void MultiCaretComposition::compose(QInputMethodEvent* event) {
    const QString commitString = event->commitString();
    const bool starts = !marked_ && !event->preeditString().isEmpty();
    if (!marked_ && !commitString.isEmpty() && event->preeditString().isEmpty() && carets_.several()) {
        view_.insertText(commitString);
        return;
    }
    if (starts && (carets_.several() || carets_.primary().length > 0)) {
        // The component would delete a selection as composing starts, and keep only the first place: it composes
        // at a caret after the first place instead, and the commit goes to every place.
        const std::vector<TextRange> ranges = carets_.ranges();
        places_ = Places{ranges, view_.textLength()};
        carets_.selectSingle({ranges.front().end(), 0});
    }
    if (!commitString.isEmpty() && places_) {
        commitAtEveryPlace(*std::exchange(places_, std::nullopt), commitString);
        return;
    }
    forward_(event);
    preedit_ = event->preeditString();
    marked_ = !preedit_.isEmpty();
    if (marked_ && places_) {
        showPlaces();
    } else if (!marked_ && places_) {
        // Cancelled: nothing was typed, and every place comes back.
        const Places cancelled = *std::exchange(places_, std::nullopt);
        showPlaces();
        if (view_.textLength() == cancelled.length) carets_.select(cancelled.ranges);
    }
}

void MultiCaretComposition::commitAtEveryPlace(const Places& places, const QString& text) {
    // The component takes back the text it shows, then the commit is typed at every place as one edit.
    QInputMethodEvent withdraw;
    forward_(&withdraw);
    preedit_.clear();
    marked_ = false;
    showPlaces();
    // Text changed under the composition by other means: the commit goes where the caret is.
    if (view_.textLength() == places.length) carets_.select(places.ranges);
    view_.insertText(text);
}

void MultiCaretComposition::showPlaces() {
    view_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, placesIndicator);
    view_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                        view_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (!places_) return;
    // Places after the first moved by the text composed at the first.
    const qint64 shift = view_.textLength() - places_->length;
    const TextOffsets& offsets = view_.offsets();
    for (size_t i = 0; i < places_->ranges.size(); ++i) {
        const TextRange range = places_->ranges[i];
        if (range.length == 0) continue;
        const qint64 from = offsets.position(range.location + (i == 0 ? 0 : shift));
        const qint64 to = offsets.position(range.end() + (i == 0 ? 0 : shift));
        view_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from),
                            static_cast<long>(to - from));
    }
}

void MultiCaretComposition::commit() {
    // Asked to, the platform's input method commits at once, as Qt's own text widgets expect.
    QGuiApplication::inputMethod()->commit();
    if (!marked_) return;
    const QString kept = preedit_;
    QInputMethodEvent committing;
    committing.setCommitString(kept);
    compose(&committing);
    QGuiApplication::inputMethod()->reset();
    committedForMethod_ = kept;
}
