#include "PreviewPrinter.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "PreviewHost.h"
#include "PreviewText.h"

namespace {

// Paper margins, all round: the page's own print style has none.
constexpr qreal margin = 15;  // mm

// The engine writes its PDF readable by the owner alone; a file the person saves gets the mode any new file of
// theirs gets: read and write for all, less their umask (read from the kernel, as setting it to learn it would
// race with other threads making files).
void giveUsualPermissions(const QString& path) {
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) mask = mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
}

}  // namespace

PreviewPrinter::PreviewPrinter(QWebEngineView& view, PreviewHost& owner) : QObject(&view), view(&view), owner(owner) {
    connect(view.page(), &QWebEnginePage::pdfPrintingFinished, this, [this](const QString& path, bool ok) {
        if (ok && path == newPdf) giveUsualPermissions(path);
        if (!ok) {
            QWidget* window = this->owner.reader() ? this->owner.reader()->window() : nullptr;
            auto* alert = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                          PreviewText::text("The PDF could not be saved."), QMessageBox::Ok, window);
            alert->setInformativeText(
                PreviewText::text(
                    "“%1” could not be written. Check that its folder exists and that you may write to it.")
                    .arg(QDir::toNativeSeparators(path)));
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->setWindowModality(Qt::WindowModal);
            alert->open();
        }
        Q_EMIT pdfSaved(path, ok);
    });
}

PreviewPrinter::~PreviewPrinter() = default;

QString PreviewPrinter::proposedPath(const std::optional<QString>& documentPath, const QString& documentName) {
    if (!documentPath) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The name the window shows, which is in the interface's language; never a path of its own.
        QString name = documentName.trimmed();
        name.replace(u'/', u'-');
        if (name.isEmpty() || name == u"." || name == u"..") name = QStringLiteral("Untitled");
        return QDir(documents.isEmpty() ? QDir::homePath() : documents).filePath(name + QStringLiteral(".pdf"));
    }
    const QFileInfo document(*documentPath);
    return document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
}

void PreviewPrinter::print() {
    QWidget* window = owner.reader() ? owner.reader()->window() : nullptr;
    if (!window || printer || !view) return;
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    // A file name makes the dialog offer a PDF first, named after the document.
    printer->setOutputFileName(proposedPath(owner.documentPath(), owner.documentName()));
    printer->setDocName(QFileInfo(printer->outputFileName()).completeBaseName());
    auto* dialog = new QPrintDialog(printer.get(), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted && view)
            accepted();
        else
            printer.reset();
    });
    dialog->open();
}

void PreviewPrinter::accepted() {
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        const QString path = printer->outputFileName();
        const QPageLayout layout = printer->pageLayout();
        const QPageRanges ranges = printer->pageRanges();
        printer.reset();
        savePdf(path, layout, ranges);
        return;
    }
    // The page's print styles fit it to the paper width.
    connect(
        view, &QWebEngineView::printFinished, this, [this] { printer.reset(); }, Qt::SingleShotConnection);
    view->print(printer.get());
}

void PreviewPrinter::savePdf(const QString& path, const QPageLayout& layout, const QPageRanges& ranges) {
    // A file that is there keeps the permissions it has.
    newPdf = QFileInfo::exists(path) ? QString() : path;
    view->page()->printToPdf(path, layout, ranges);
}
