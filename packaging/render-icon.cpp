// Renders the application's SVG icon into the PNG sizes of the icon theme, at build time:
//   render-icon ICON.svg OUTPUT_FOLDER SIZE…   writes OUTPUT_FOLDER/SIZExSIZE.png for each SIZE
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Exit code 2 stands for wrong arguments and 1 for an icon that cannot be read or a PNG that
// cannot be written. The first failure ends the run, and PNGs already written stay.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: render-icon ICON.svg OUTPUT_FOLDER SIZE…\n", stderr);
        return 2;
    }
    // Qt picks its platform when the application object is built, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render-icon: %s is not a valid SVG file\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so one test catches both that and sizes
        // below 1.
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "render-icon: %s is not a size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is cleared before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        // Both %1 markers take the same number: 48 gives 48x48.png.
        const QString file = output.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (!image.save(file)) {
            std::fprintf(stderr, "render-icon: %s could not be written\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
