// render_picture IN.svg OUT.(png|jpg) WIDTH_PX
// Renders a picture drawn as SVG into the raster file a consumer needs (the reports' logo is a JPEG),
// WIDTH_PX wide with the drawing's proportions, on white. Exit status 1 with a line naming the file
// when the drawing cannot be read or the raster cannot be written.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool numeric = false;
    const int width = args.size() == 4 ? args[3].toInt(&numeric) : 0;
    if (!numeric || width <= 0) {
        std::fprintf(stderr, "usage: render_picture IN.svg OUT.(png|jpg) WIDTH_PX\n");
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
        std::fprintf(stderr, "render_picture: %s: not a drawing that can be rendered\n", qPrintable(args[1]));
        return 1;
    }
    const QSize size(width, width * renderer.defaultSize().height() / renderer.defaultSize().width());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    constexpr int kJpegQuality = 92;
    if (!image.save(args[2], nullptr, kJpegQuality)) {
        std::fprintf(stderr, "render_picture: %s: cannot be written\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
