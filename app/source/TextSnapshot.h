#pragma once

#include <QByteArray>
#include <QString>

class MultiCursorView;

// The whole text at one moment, taken on the UI thread for work on another. Taken from the view it costs one copy of
// the component's bytes (a few milliseconds for 10 MB); the thread that works on it turns them into UTF-16.
class TextSnapshot {
public:
    static TextSnapshot of(const MultiCursorView& view);
    // A text already in UTF-16 is shared, not copied.
    static TextSnapshot of(const QString& text);

    // The text in UTF-16, as MultiCursorView::textIn gives it, decoded on the calling thread.
    QString string() const;

private:
    QByteArray utf8_;
    QString text_;
    bool decoded_ = false;
};
