#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QsciScintillaBase;

// A text made into a document of the component on a thread of its own. Finding the line breaks of a text of
// megabytes and indexing its lines take seconds: done here, they never hold up the UI thread, and a view then takes
// the finished document in one step that costs nothing like the text's size. The document gets the settings the
// component keeps per document (code page, tabs, line ends, the UTF-16 line index) from the view it is made for, and
// no style bytes: the program colours text with indicators. The load lets go of the text as soon as it has it in
// UTF-8, before the document grows. Destroying the load cancels it; nobody waits for the thread.
class DocumentLoad final : public QObject {
    Q_OBJECT

public:
    DocumentLoad(const QsciScintillaBase& view, QString text, QObject* parent = nullptr);
    ~DocumentLoad() override;

    // Waits until the document is made and hands it over (a component document pointer, with one reference, which
    // the caller releases); nullptr when memory ran out. Once only.
    void* take();

Q_SIGNALS:
    // The document is made: take() returns at once.
    void built();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
