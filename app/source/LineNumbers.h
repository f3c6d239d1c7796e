#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class SourceView;

// The ruler beside the source: the number of every logical line (only LF and CR break a line here) on
// its first visual row, the empty line after a final line break included. A growing cache of line starts
// keeps finding the first visible number from rescanning the document on every redraw.
class LineNumbers : public QWidget {
    Q_OBJECT

public:
    // The narrowest the ruler gets; it widens to fit the largest line number at the current size.
    static constexpr int minimumThickness = 43;

    struct Label {
        qint64 number;
        int top;  // top of the row, in ruler coordinates
        friend bool operator==(const Label&, const Label&) = default;
    };

    explicit LineNumbers(SourceView& source);

    // Size of the labels for a source point size.
    static double labelSize(double pointSize);
    // The width that shows every line number of the text whole, at the current point size.
    int thickness() const;

    // The 1-based number of the line that holds the UTF-16 offset, extending the cache as needed.
    qint64 number(qint64 offset);
    // Drops the cached starts from `location` on; called for every edit of characters.
    void invalidate(qint64 location);
    const std::vector<qint64>& starts() const { return starts_; }

    // The labels a redraw shows now.
    std::vector<Label> labels();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Measure {
        int digits = 0;
        double pointSize = 0;
        friend bool operator==(const Measure&, const Measure&) = default;
    };

    QPointer<SourceView> source_;
    std::vector<qint64> starts_{0};
    // The thickness last measured, for the number of digits and the size it was measured for.
    mutable Measure measured_;
    mutable int measuredThickness_ = minimumThickness;
};
