#include "source/MultiCaretComposition.h"

#include <EditorCore/Editing.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <utility>

#include "source/CaretSet.h"
#include "source/MultiCursorView.h"
#include "source/QtText.h"

using EditorCore::Text;
using EditorCore::TextEdit;
using EditorCore::TextRange;

MultiCaretComposition::MultiCaretComposition(MultiCursorView& view, CaretSet& carets, Forward forward)
    : view_(view), carets_(carets), forward_(std::move(forward)) {}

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
    const bool commits = !event->commitString().isEmpty();
    const bool several = carets_.several();
    if (!marked_ && several && commits && event->preeditString().isEmpty()) {
        view_.insertText(event->commitString());
        return;
    }
    if (!marked_ && several && !event->preeditString().isEmpty()) {
        // The input method composes at the first place only; the commit is mirrored to the others.
        const std::vector<TextRange> ranges = carets_.ranges();
        composition_ = Composition{ranges, view_.textLength()};
        carets_.selectSingle(ranges.front());
    }
    std::optional<Composition> committed;
    if (commits) committed = std::exchange(composition_, std::nullopt);
    forward_(event);
    preedit_ = event->preeditString();
    marked_ = !preedit_.isEmpty();
    if (!marked_ && !commits && composition_) {
        // Cancelled: nothing was typed, and every caret comes back.
        const Composition cancelled = *std::exchange(composition_, std::nullopt);
        if (view_.textLength() == cancelled.length) carets_.select(cancelled.ranges);
    }
    if (committed) mirror(*committed);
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

void MultiCaretComposition::mirror(const Composition& composition) {
    if (composition.ranges.empty()) return;
    const TextRange first = composition.ranges.front();
    const qint64 delta = view_.textLength() - composition.length;
    const qint64 committed = first.length + delta;
    if (committed <= 0) return;
    const qint64 end = first.location + committed;
    const TextRange caret = carets_.primary();
    if (caret.location != end || end > view_.textLength()) return;
    const Text text = QtText::text(view_.textIn({first.location, committed}));
    std::vector<TextEdit> edits{TextEdit({end, 0}, Text{}, TextRange{end, 0})};
    for (size_t i = 1; i < composition.ranges.size(); ++i) {
        const TextRange& range = composition.ranges[i];
        edits.push_back(EditorCore::Editing::type(text, {range.location + delta, range.length}));
    }
    view_.apply(edits);
}
