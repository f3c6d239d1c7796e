#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class MultiCursorView;

// What assistive technology sees of a text view: its text, caret and selections in UTF-16 offsets, answered
// through the view's line index. It stands in for the component's own, which finds the caret by counting the
// characters from the start of the document on every caret move, whether anything listens or not: a pause that
// grows with the document. Events go out only while assistive technology is active.
class SourceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SourceAccessible(MultiCursorView* view);

    // Makes this the interface of every text view; call once a view exists (the component installs its own
    // then, and the factory installed last is asked first).
    static void install();
    // The caret moved, or the text changed at `location`: assistive technology is told when it listens.
    static void caretMoved(MultiCursorView* view);
    static void textChanged(MultiCursorView* view, qint64 location, qint64 added);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    MultiCursorView* view() const;
};
