#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class PreviewHost;
class QPageLayout;
class QPageRanges;
class QPrinter;
class QWebEngineView;

// Print / Save PDF: the print dialog, offering a PDF named after the document in its folder.
// A PDF is written by the engine's own PDF printing (text that can be selected and searched, working
// links, vector diagrams and maths); a printer gets the page as the engine prints it.
class PreviewPrinter : public QObject {
    Q_OBJECT
public:
    PreviewPrinter(QWebEngineView& view, PreviewHost& owner);
    ~PreviewPrinter() override;

    // Opens the print dialog on the owner's window; nothing while one is open.
    void print();

    // Where a PDF of the document is proposed: beside it, with its name; for an untitled one, the name
    // its window shows ("제목 없음 2.pdf") in the documents folder.
    static QString proposedPath(const std::optional<QString>& documentPath, const QString& documentName);

Q_SIGNALS:
    // A PDF was written, or failed to be (the person was told).
    void pdfSaved(const QString& path, bool ok);

private:
    void accepted();
    void savePdf(const QString& path, const QPageLayout& layout, const QPageRanges& ranges);

    QPointer<QWebEngineView> view;
    PreviewHost& owner;
    std::unique_ptr<QPrinter> printer;
    QString newPdf;  // the PDF being written where no file was, which takes the user's usual permissions
};
