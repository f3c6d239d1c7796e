#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "shell/FindAction.h"
#include "source/LatestWork.h"

class MultiCursorView;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The find bar above the source: an incremental search field with its match count, previous and next,
// a case toggle and a replace row. Every replacement is one undo step; Escape closes the bar and gives
// the focus back to the text. A long text is searched on a worker thread: the count and the marks show once it is
// done, and a command that needs the matches (next, previous, replace) waits for them.
class FindBar : public QWidget {
    Q_OBJECT

public:
    // The find actions, by the codes the menus carry: this enum is their one definition.
    FindBar(MultiCursorView& view, QWidget* parent);

    void perform(FindAction action);

    void setQuery(const QString& query);
    QString query() const;
    void setCaseSensitive(bool caseSensitive);
    void setReplacement(const QString& replacement);
    bool replaceShown() const;

    // UTF-16 locations of every match of the query in the current text (all of length query().size()), found in
    // place when they are not known.
    const std::vector<qint64>& matches();
    // Whether a search of a long text runs on a worker thread.
    bool counting() const { return counting_.running(); }
    void findNext();
    void findPrevious();
    void replaceCurrent();
    void replaceAll();
    // Hides the bar and its match marks and gives the focus back to the text.
    void dismiss();

    // The text changed: matches are found again at the next refresh.
    void textEdited();
    // Brings matches, count and match marks up to date with the text.
    void refresh();

Q_SIGNALS:
    // The bar was shown or hidden, or its replace row was.
    void shownChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reveal(bool withReplace);
    void search();
    // Finds the matches of the current text when they are not known: in place for a short text, else on a worker.
    void count();
    // The matches are known: the marks and the count show them, and what waited for them runs.
    void counted();
    // Runs `action` once the matches of the current text are known: at once when they are.
    void withMatches(std::function<void()> action);
    void select(qint64 match);
    void updateCount();
    // Marks the matches afresh, a slice at a time between events when there are thousands of them.
    void markMatches();
    void markSlice();

    MultiCursorView& view_;
    QLineEdit* field_;
    QToolButton* caseToggle_;
    QLabel* count_;
    QToolButton* previousButton_;
    QToolButton* nextButton_;
    QToolButton* doneButton_;
    QWidget* replaceRow_;
    QLineEdit* replaceField_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;
    std::vector<qint64> matches_;
    bool stale_ = true;
    LatestWork counting_;
    std::function<void()> afterCount_;
    size_t marked_ = 0;  // of matches_
    QTimer marking_;
};
