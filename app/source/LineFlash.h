#pragma once

#include <EditorCore/Text.h>

#include <QObject>
#include <QTimer>

class MultiCursorView;

// The brief highlight of the line a jump lands on, so that the eye finds the caret: one indicator under
// the line's text, gone after half a second.
class LineFlash : public QObject {
    Q_OBJECT

public:
    static constexpr int duration = 500;  // milliseconds

    explicit LineFlash(MultiCursorView& view);

    // Highlights the line that contains `offset`, replacing a flash still showing.
    void flash(qint64 offset);
    bool isShowing() const { return fade_.isActive(); }

private:
    void clear();

    MultiCursorView& view_;
    QTimer fade_;
};
