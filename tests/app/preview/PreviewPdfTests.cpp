// Print / Save PDF as a person uses it: the dialog proposes the PDF, the file read back has text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PreviewFixture.h"
#include "preview/PreviewPrinter.h"

namespace {

// Returns standard output only. A program that fails to start or takes over 30 seconds marks the
// test as failed but still returns, so the caller sees whatever was read, perhaps an empty string.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns null while no print dialog is visible, so it can be polled until one appears.
QPrintDialog* shownPrintDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

TEST(PreviewPrinterTest, APdfIsProposedBesideTheDocumentWithItsName) {
    // Only the last suffix is replaced: "Field notes.v2.md" keeps ".v2". A name without a suffix
    // just gains ".pdf".
    EXPECT_EQ(PreviewPrinter::proposedPath(QStringLiteral("/home/a/notes/Field notes.v2.md"), "Field notes.v2.md"),
              "/home/a/notes/Field notes.v2.pdf");
    EXPECT_EQ(PreviewPrinter::proposedPath(QStringLiteral("/home/a/README"), "README"), "/home/a/README.pdf");
    // An untitled document's PDF takes the name its window shows, in the interface's language.
    EXPECT_TRUE(PreviewPrinter::proposedPath(std::nullopt, QString::fromUtf8("제목 없음 2"))
                    .endsWith(QString::fromUtf8("/제목 없음 2.pdf")));
    // Slashes in a title become dashes, so "a/../b" stays one file name instead of a path.
    EXPECT_TRUE(PreviewPrinter::proposedPath(std::nullopt, "a/../b").endsWith("/a-..-b.pdf"));
    EXPECT_TRUE(PreviewPrinter::proposedPath(std::nullopt, "").endsWith("/Untitled.pdf"));
}

TEST_F(PreviewTest, SavePdfWritesTextLinksAndMarginsThroughTheEnginesPdfPrinting) {
    QTemporaryDir folder;
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    host.path = root + "/Field notes.md";
    QString text = QStringLiteral("# Heading One\n\nSee [the site](https://example.org/page) and $E = mc^2$.\n\n");
    // Twelve repeats make the paragraph wrap, which the margin checks at the end need: a short
    // line would never come near the right margin.
    for (int n = 0; n < 12; ++n)
        text += QStringLiteral("A long line of prose that fills the page from one margin to the other. ");
    text += QStringLiteral("\n\n```mermaid\nflowchart LR\n  A[Start here] --> B[Finish]\n```\n");
    start(text);
    host.widget->show();
    // The request is a flag on the host that the refresh picks up, so it has to be set first.
    host.print = true;
    preview->requestRefresh();
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = shownPrintDialog()) != nullptr; }));
    const QString pdf = root + "/Field notes.pdf";
    EXPECT_EQ(dialog->printer()->outputFileName(), pdf) << "named after the document, in its folder";
    EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
    // Connected before the dialog is accepted, because the result arrives later through the event
    // loop and an earlier signal would be missed.
    std::optional<std::pair<QString, bool>> saved;
    QObject::connect(preview->printer(), &PreviewPrinter::pdfSaved,
                     [&](const QString& path, bool ok) { saved.emplace(path, ok); });
    dialog->accept();
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }, 60000));
    EXPECT_EQ(saved->first, pdf);
    EXPECT_TRUE(saved->second);
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // the file must have mode 0644.
    const mode_t mask = ::umask(022);  // no other thread of the test makes files
    ::umask(mask);
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(pdf).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0666 & ~mask) << "the user's usual mode, not private";

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_LT(bytes.size(), 1'000'000) << "text and vectors, not pictures of pages";
    EXPECT_TRUE(bytes.contains("/Link")) << "a link annotation";
    EXPECT_TRUE(bytes.contains("https://example.org/page"));

    // The "-" sends the extracted text to standard output, where the helper reads it.
    const QString words = run("pdftotext", {pdf, "-"});
    for (const char* expected : {"Heading One", "See the site", "Start here", "Finish"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected << " in: " << words.toStdString();

    // Every word inside the paper's margins (15 mm, 42.5 pt).
    const QString info = run("pdfinfo", {pdf});
    const QRegularExpressionMatch size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    const double width = size.captured(1).toDouble();
    // Both start at the opposite extreme, so the first word replaces them. If no word were found,
    // right would stay 0 and the last check would fail.
    double left = width, right = 0;
    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
    for (const QRegularExpressionMatch& word :
         QRegularExpression(R"re(xMin="([\d.]+)"[^>]*xMax="([\d.]+)")re").globalMatch(boxes)) {
        left = std::min(left, word.captured(1).toDouble());
        right = std::max(right, word.captured(2).toDouble());
    }
    // The boxes are in points, and 40 instead of 42.5 leaves 2.5 points of slack for glyph boxes
    // that reach slightly past the margin. On a page 595 points wide, the right edge must lie
    // above 297.5 and not beyond 555.
    EXPECT_GE(left, 40);
    EXPECT_LE(right, width - 40);
    EXPECT_GT(right, width / 2) << "the prose fills the line";
}

}  // namespace
