#pragma once

#include <EditorCore/Text.h>

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class CaretSet;
class MultiCursorView;
class QInputMethodEvent;

// Input-method composition at several carets, or over selections. The input method composes at one place, after
// the first; the selections keep their text (shown as selected) until the commit, which replaces every selection
// and goes to every caret as one edit. A cancelled composition leaves the text and every place as they were.
class MultiCaretComposition {
public:
    // `forward` hands an event to the component's own input-method handling.
    using Forward = std::function<void(QInputMethodEvent*)>;
    MultiCaretComposition(MultiCursorView& view, CaretSet& carets, Forward forward);

    // Text being composed is shown.
    bool active() const { return marked_; }
    void handle(QInputMethodEvent* event);
    // Keeps the text being composed as typed, for a key that reaches the view while it is shown.
    void commit();
    // A key reached the view: what commit() kept no longer stands for the method's next event.
    void keyPressed() { committedForMethod_.reset(); }

private:
    // The places a composition goes to, and the text length when it started.
    struct Places {
        std::vector<EditorCore::TextRange> ranges;
        qint64 length = 0;
    };

    // One input-method event whose commit and preedit are not both set.
    void compose(QInputMethodEvent* event);
    void commitAtEveryPlace(const Places& places, const QString& text);
    // Marks the places' selections as selected while the component shows only its caret.
    void showPlaces();

    MultiCursorView& view_;
    CaretSet& carets_;
    Forward forward_;
    std::optional<Places> places_;
    bool marked_ = false;
    QString preedit_;
    // What commit() kept for the input method, until its next event: a method that commits when it is reset sends
    // the same text again, which is not typed twice.
    std::optional<QString> committedForMethod_;
};
