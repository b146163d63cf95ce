// Build-time helper: renders one of the program's SVG pictures into a PNG of the given size, so
// the installed bitmap icons (and the program's pre-drawn pictures) always match the SVG and no
// bitmap is kept in the repository.
//
//     render_icon <picture.svg> <size | WIDTHxHEIGHT> <out.png | out.rgb32>
//
// A target ending in .rgb32 gets the pixels as they are in memory instead: the width and the
// height as two 32-bit numbers, then every pixel in QImage's RGB32 format (0xffRRGGBB, in this
// machine's byte order), row after row. The program shows such a picture without decoding it;
// only an opaque picture can be kept so.
//
// Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen): it needs fonts, not a display.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

int fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "render_icon: %s: %s\n", what, qPrintable(detail));
    return 1;
}

// A picture with no opaque pixel means the SVG drew nothing (wrong file, unsupported content);
// installing that would give the program an invisible icon.
bool hasVisiblePixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
    return true;
}

bool saveRaw(const QImage& drawn, const QString& target) {
    const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const quint32 size[2] = {quint32(image.width()), quint32(image.height())};
    bool written = file.write(reinterpret_cast<const char*>(size), sizeof size) == sizeof size;
    const qint64 row = qint64(image.width()) * 4;
    for (int y = 0; written && y < image.height(); ++y)
        written = file.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) == row;
    return written && file.flush();
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 4)
        return fail("usage",
                    QStringLiteral(
                        "render_icon <picture.svg> <size | WIDTHxHEIGHT> <out.png | out.rgb32>"));

    const QString source = args.at(1);
    const QStringList sides = args.at(2).split(QLatin1Char('x'));
    bool widthOk = false;
    bool heightOk = false;
    const int width = sides.value(0).toInt(&widthOk);
    const int height = sides.size() == 2 ? sides.value(1).toInt(&heightOk) : width;
    heightOk = sides.size() == 1 ? widthOk : heightOk;
    const QString target = args.at(3);
    if (sides.size() > 2 || !widthOk || !heightOk || width < 1 || width > 4096 || height < 1 ||
        height > 4096)
        return fail("size must be a whole number from 1 to 4096, or two joined by x", args.at(2));

    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return fail("not a readable SVG file", source);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    if (!hasVisiblePixel(image))
        return fail("the SVG drew nothing", source);
    if (target.endsWith(QLatin1String(".rgb32"))) {
        if (!isOpaque(image))
            return fail("not opaque, so it cannot be kept as RGB32", source);
        if (!saveRaw(image, target))
            return fail("cannot write", target);
        return 0;
    }
    if (!image.save(target, "PNG"))
        return fail("cannot write", target);
    return 0;
}
