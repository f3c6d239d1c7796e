#pragma once

#include <QtGlobal>

class QsciScintillaBase;

// The whole logical lines shown in an editor, extended by a margin in points above and below, as a
// range of component positions (line terminators included).
class VisibleLines {
public:
    VisibleLines(const QsciScintillaBase& editor, int margin);

    qint64 start() const { return start_; }
    qint64 end() const { return end_; }
    bool empty() const { return end_ <= start_; }

private:
    qint64 start_ = 0;
    qint64 end_ = 0;
};
